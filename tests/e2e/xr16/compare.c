/* Branches on signed, unsigned and long comparisons; loop clears downwards and needs n
   non-negative. */
int lt(int a, int b) { if (a < b) return 1; return 2; }
int cu(unsigned a, long l)
{
    if (a > 10)
        return 3;
    if (l != 0)
        return 4;
    if (l <= 100000)
        return 5;
    return 6;
}
void loop(int *p, int n) { while (n) p[--n] = 0; }
