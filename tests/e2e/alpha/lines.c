/*
 * Line directives move the position from a.c into b.h and back in the middle of one function.
 */
# 1 "a.c"
int g(int);
int f(int x) {
    x = g(x);
    x = g(x);
# 1 "b.h"
    x = g(x);
# 7 "a.c"
    return x;
}
