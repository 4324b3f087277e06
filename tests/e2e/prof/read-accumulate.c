/*
 * Returns its argument through a local, under a marker naming a.c.
 */
# 1 "a.c"
int f(int x)
{
    int y;
    y = x;
    return y;
}
