/* Integer constants of 8-byte types hold all 64 bits: literals, folding,
   conversions, switch cases and static data where long and pointers have
   8 bytes.  Each value is a constant the compiler computes, printed by the
   program at run time. */
int printf(const char *, ...);

#define LMAX 0x7fffffffffffffffL
#define LMIN (-LMAX - 1)

static long big = 1L << 40;
static long neg = -(1L << 35) + 3;
static unsigned long table[] = {~0UL, 0x8000000000000000UL, 0xfedcba9876543210UL,
                                (unsigned long)-2, 4294967296UL};
static char *far = (char *)0x123456789aL;

/* Cases that agree in their low 32 bits. */
int pick(long x) {
    switch (x) {
    case 1L << 40: return 1;
    case -(1L << 33): return 2;
    case LMAX: return 3;
    case 5: return 4;
    case 4294967296L + 5: return 5;
    case LMIN: return 6;
    }
    return 0;
}

/* A dense run of cases above 32 bits goes through a table. */
int dense(unsigned long x) {
    switch (x) {
    case 0x500000000UL: return 10;
    case 0x500000001UL: return 11;
    case 0x500000002UL: return 12;
    case 0x500000003UL: return 13;
    case 0x500000004UL: return 14;
    case 0x500000006UL: return 16;
    }
    return 0;
}

int main(void) {
    char buf[16];
    char *p = buf, *q = buf + 10;
    long lq = (long)q;
    double d = 1e19;

    /* Literals and the types the sizes give them. */
    printf("%lx %lx\n", ~0UL, (unsigned long)-1);
    printf("%ld %ld\n", LMAX, LMIN);
    printf("%lx %lx\n", 0xffffffffffffffffUL, 0x7fffffffffffffffL);
    printf("%d %d %d\n", (int)sizeof 4294967296, (int)sizeof 2147483648, (int)sizeof 0xffffffff);
    printf("%ld %lu\n", -2147483648, 18446744073709551615UL);

    /* Folding beyond 32 bits. */
    printf("%ld %ld\n", 1L << 40, (1L << 62) - 256);
    printf("%ld %ld\n", 100000L * 100000L, 2147483647L + 2147483647L);
    printf("%ld %ld\n", -(1L << 40) >> 4, (-1L << 40) >> 38);
    printf("%lu %lu %lx\n", 0xffffffffffffffffUL / 3, 0xffffffffffffffffUL % 1000,
           0x8000000000000000UL / 0x10000UL);
    printf("%lx %lx\n", 0x123456789abcdef0UL >> 36, 0xf0f0f0f0f0f0f0f0UL & 0xff00ff00ff00ff00UL);
    printf("%ld %lx\n", -LMAX, ~0x123456789L);
    printf("%d %d %d\n", (1L << 40) > 1L, 0x100000000L != 0, 0x100000001UL == 1UL);

    /* Conversions of big constants between long and int. */
    printf("%d %ld %ld\n", (int)(1L << 40), (long)(int)0x123456789L, (long)(int)0x80000000L);
    printf("%ld %ld %lu\n", (long)(unsigned)-1, (long)(short)0x12345678fffeL,
           (unsigned long)(unsigned char)0x1ff);
    printf("%ld %lu\n", (long)1e18, (unsigned long)1e19);
    printf("%lu\n", (unsigned long)d);

    /* Switch cases beyond 32 bits. */
    printf("%d %d %d %d %d %d %d\n", pick(1L << 40), pick(-(1L << 33)), pick(LMAX), pick(5),
           pick(4294967301L), pick(LMIN), pick(0));
    printf("%d %d %d %d %d\n", dense(0x500000000UL), dense(0x500000004UL), dense(0x500000005UL),
           dense(0x500000006UL), dense(4));

    /* Static data. */
    printf("%ld %ld\n", big, neg);
    printf("%lx %lx %lx %lx %lx\n", table[0], table[1], table[2], table[3], table[4]);
    printf("%lx\n", (unsigned long)far);

    /* Pointers through long. */
    printf("%ld %d\n", (long)(q - p), (char *)lq == q);
    printf("%ld\n", (long)((char *)0x300000000L - (char *)0x100000000L));
    printf("%lx\n", (unsigned long)((char *)0x123456789aL + 0x100000000L));
    printf("%d\n", buf + (0x100000003L - 0x100000000L) == p + 3);
    return 0;
}
