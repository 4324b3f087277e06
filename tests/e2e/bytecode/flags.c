/* One call takes both a struct returned by mk and the sum of two further calls. */
struct C { char c; };
struct C mk(void);
int take(struct C c, int n);
int g(int);
int f(void)
{
    return take(mk(), g(1) + g(1));
}
