/* Storage classes applied to file-scope objects, parameters and locals, covering scalars, arrays,
   structs and functions. */
auto int a;
register int r;
typedef int T;
extern int e;
static int s;
int f(register int p);
int g(auto int p);
int h(static int p, extern int q, typedef int t);
/* Register is combined with volatile here, and again on the local lv. */
int k(register volatile int v, register const int c);
struct S { int m; };
int l(register struct S s, register struct S *ps);
int m(int p = 3);
void n(void)
{
    auto int la;
    register int lr;
    register volatile int lv;
    register int larr[3];
    register struct S ls;
    static int sf(void);
    auto int ag(void);
    extern int ok(void);
    /* With no storage class, a function declared in a block is extern. */
    int implicit(void);
    la = lr = 0;
}
