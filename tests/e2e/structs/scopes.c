/* Checks by array bounds which structure s each scope sees: the bound is 1 for the expected size,
   else -1. */
struct s { int a; };
int cs[sizeof(struct s) == 4 ? 1 : -1];
void f(void)
{
    /* Starts a new type in this block, distinct from the file-scope s. */
    struct s;
    struct s { char c[20]; } x;
    int cx[sizeof x == 20 && sizeof(struct s) == 20 ? 1 : -1];
}
void g(void)
{
    struct s *p;
    struct s y;
    int cy[sizeof *p == 4 && sizeof y == 4 ? 1 : -1];
    {
        struct s { double d[3]; } z;
        int cz[sizeof z == 24 ? 1 : -1];
    }
    {
        union s *bad;
    }
}
/* The inner definitions are out of scope, so the file-scope s applies again. */
int cs2[sizeof(struct s) == 4 ? 1 : -1];
struct later *lp;
struct later { int a, b; };
int cl[sizeof *lp == 8 ? 1 : -1];
void h(struct param { int q; } *pp);
struct;
