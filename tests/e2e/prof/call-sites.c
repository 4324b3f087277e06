/*
 * Line markers spread calls over two source names; the one inside sizeof never runs.
 */
# 1 "main.c"
int g(int);
int n = sizeof(g(1));
# 1 "inc.h"
static int one(int a) { return a || g(a); }
int (*fp[2])(int);
# 5 "main.c"
int f(int i, int x)
{
    return (*fp[i++])(x) ? g(0) : 0;
}
