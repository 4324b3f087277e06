/*
 * Declares a typedef, an enumerator, globals and locals in nested scopes, and uses most of them in
 * k.
 */
# 1 "x.c"
typedef int T;
enum { E = 2 };
T w;
int k(T a)
{
    T b;
    b = a + E;
    {
        int c;
        c = b;
        w = c;
    }
    return b;
}
extern int last;
