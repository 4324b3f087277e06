/* Shifts by constants, by counts in memory and registers, by temporaries
   that cache a constant, and by unsigned counts; the count lives in ecx
   only for the shift, and values in ecx around it survive. */
int printf(const char *, ...);

int gn = 5;
unsigned gu = 0x80000001u;
int gi = -64;

int count(int n) { return n; }

int main(void) {
    int i = 0x12345678, n = 3, m = 7, k;
    unsigned u = 0xdeadbeefu;
    unsigned char cn = 4;
    short sn = 9;
    printf("%x %x %x %x\n", i << 3, i >> 3, u << 3, u >> 3);
    printf("%x %x %x %x\n", i << n, i >> n, u << n, u >> n);
    printf("%x %x %x %x\n", i << gn, gi >> gn, gu << gn, gu >> gn);
    printf("%x %x %x\n", i << 3u, u >> 4u, gi >> 2u);
    printf("%x %x %x\n", i << cn, u >> sn, gi >> cn);
    printf("%x %x\n", i << count(4), (int)u >> count(8));
    printf("%d %d %d\n", gi >> 1, gi >> 31, -1 >> n);
    /* The count and other values in registers at once. */
    printf("%x %x %x\n", (i << n) + n, (u >> m) ^ (u << (32 - m)), (i << n) | (i >> (32 - n)));
    printf("%x\n", ((u >> n) + (u >> m)) << (n + m - 8));
    for (k = 0; k < 32; k += 5)
        printf("%d: %x %x %x\n", k, 1 << k, u >> k, gi >> k);
    /* Shifts in place. */
    gn = 0x10;
    gn <<= 2;
    gi >>= n;
    gu >>= m;
    i <<= n;
    u >>= 31 - m;
    printf("%x %d %x %x %x\n", gn, gi, gu, i, u);
    /* A shifted index scales an address. */
    {
        int a[16], j;
        for (j = 0; j < 16; j++)
            a[j] = j * j;
        j = 3;
        printf("%d %d %d\n", a[j << 1], a[(j << 2) - 1], *(int *)((char *)a + (j << 2)));
    }
    return 0;
}
