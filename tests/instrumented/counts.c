/*
 * Sums squares: sum(4) is 14, so && goes on to evaluate sum(1), which is 0.
 */
# 1 "prog.c"
int printf(const char *, ...);
int sq(int x) { return x * x; }
int sum(int n)
{
    int i, s = 0;
    for (i = 0; i < n; i++)
        s += sq(i);
    return s;
}
int main(void)
{
    printf("%d\n", sum(4) > 10 && sum(1) == 0);
    return 0;
}
