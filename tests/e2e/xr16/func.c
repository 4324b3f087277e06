/* Mixes locals, parameters and calls; t needs an address because g receives a pointer to it. */
int g(int *);
int f(int a)
{
    register int r;
    int t;
    r = g(&t);
    return r + a;
}
int add3(int a, int b, int c) { return a - b + c; }
int v(int a, ...) { return a; }
int rp(register int a) { g(0); return a; }
int leaf(void) { return 0; }
