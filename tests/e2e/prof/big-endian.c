/*
 * Returns the result of one call, under a marker naming b.c.
 */
# 1 "b.c"
int g(void);
int f(void)
{
    return g();
}
