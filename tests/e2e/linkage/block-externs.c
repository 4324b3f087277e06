/* Declares externs inside blocks whose types and linkages vary against the file-scope
   declarations. */
int w;
void f(void)
{
    extern int v;
    extern long w;
    extern int q;
    extern int z;
    extern double u;
    v = 1;
}
long v;
static int q;
int z;
void g(void)
{
    extern int z;
    extern long u;
    int k;
    {
        /* Names an external object here, hiding the automatic k above. */
        extern int k;
        k = 2;
    }
    z = k;
}
