/* Block-scope declarations: repeated names, extern and static objects, names hidden by an inner
   block, and automatic arrays sized by their initializers. */
int g;
void f(int p, int q)
{
    int a;
    int a;
    int p;
    extern int e;
    extern int e;
    extern int e2;
    extern long e2;
    static int s = 3;
    static int sa[];
    struct incomplete v;
    extern int x = 1;
    extern long g;
    {
        int q;
        int a;
        char buf[] = "abc";
        /* Size check at compile time: "abc" and its null make 4, and any other size would give a
           length of -1. */
        int cbuf[sizeof buf == 4 ? 1 : -1];
        int arr[] = {1, 2, 3};
        int carr[sizeof arr == 12 ? 1 : -1];
        struct pair { int a, b; } pr = {1, 2};
        struct pair pr2 = pr;
        int braced = {5};
        const char cs[] = "xy";
        int ccs[sizeof cs == 3 ? 1 : -1];
        buf[0] = 'x';
        /* The first three terms are 5, 1 and 3, so 9 + p is stored in the inner a and q. */
        q = a = braced + pr2.a + s + p;
    }
}
