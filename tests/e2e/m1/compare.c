/* Returns a number for the first comparison that holds, over int, char and long operands. */
int cmp16(int a, int b, unsigned u, unsigned v, int c, int d)
{
    if (a == b) return 1;
    if (u < v) return 2;
    if (c > d) return 3;
    if (a >= 10) return 4;
    /* The parentheses are needed because == binds tighter than &. */
    if ((b & 8) == 0) return 5;
    if (d != 0) return 6;
    return 7;
}

int cmp8(signed char c, unsigned char d, signed char e)
{
    /* c is promoted to int with its sign kept before the comparison. */
    if (c < 10) return 1;
    if (d == 'x') return 2;
    if (c == e) return 3;
    return 0;
}

long la, lb;
unsigned long ua, ub;
int cmp32(long x, long y)
{
    if (x < y) return 1;
    if (la == lb) return 2;
    if (x != la) return 3;
    if (ua <= ub) return 4;
    return 0;
}
