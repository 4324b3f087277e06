/* Conversions between 4-byte ints and unsigneds, and from longs and
   pointers to them, that a 64-bit register machine does as copies: the
   copy must leave the value as the result type keeps it, so that compares,
   switches and widenings after it see the converted value. */
int printf(const char *, ...);

int pick(unsigned u) {
    switch (u) {
    case 0: return 1;
    case 4294967295u: return 2;
    case 2147483648u: return 3;
    case 7: return 4;
    }
    return 9;
}

int isneg(unsigned u) { return (int)u < 0; }

int main(void) {
    int i = -1;
    unsigned u = i;
    long base = 65536;
    long l = base * base + 5; /* 2**32 + 5 where long has 8 bytes, else 5 */
    long m = -1;
    char buf[8];
    char *p = buf + 3;
    int k = (int)l, j = (int)(unsigned)m;
    unsigned long w = (unsigned)i;
    printf("%d %d %d %d\n", pick(0), pick(u), pick(2147483648u), pick(7));
    printf("%d %d\n", u == 4294967295u, (unsigned)i == 4294967295u);
    printf("%d %d %d\n", k == 5, k < 6, j == -1);
    printf("%d %d\n", isneg(2147483648u), isneg(5));
    printf("%d %d\n", w == 4294967295u, (int)(p - buf) == 3);
    printf("%d\n", (unsigned)l == 5u);
    return 0;
}
