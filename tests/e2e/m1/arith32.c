/* Does long arithmetic, shifts and conversions, then updates one local from globals. */
long add(long a, long b) { return a + b; }
long mul(long a, long b) { return a * b; }
unsigned long divu(unsigned long a, unsigned long b) { return a / b; }
long shl(long a, int n) { return a << n; }
long shc(long a) { return a >> 3; }
long com(long a) { return ~a; }
long neg(long a) { return -a; }
long wi(int i) { return i; }
unsigned long wu(unsigned u) { return u; }
int na(long l) { return l; }
char nc(long l) { return l; }
unsigned long band(unsigned long a) { return a & 0xffff; }

long g1, g2, g3, g4, g5, g6, g7;
long rmw(void)
{
    long x;
    x = g1;
    x = x + g2;
    /* Here x is the right operand, in the line above the left one. */
    x = g3 + x;
    x = x - g4;
    x = g5 - x;
    /* Discards the value built up so far, so rmw returns just g6 + g7. */
    x = g6 + g7;
    return x;
}
