/*
 * Calls g only when x is nonzero, because && stops early.
 */
# 1 "c.c"
int g(int);
int f(int x)
{
    if (x && g(x))
        return 1;
    return 0;
}
void h(void)
{
}
