/* Integer compare and branch in every form: memory against register or
   immediate, register against memory, signed and unsigned, char and short
   operands, bit tests against zero, and comparisons as values. */
int printf(const char *, ...);

int gi = -5;
unsigned gu = 3000000000u;
short gs = -2;
unsigned short gus = 65535;
signed char gc = -1;
unsigned char guc = 255;

int rel(int a, int b) {
    /* Shifts bind tighter than |, so each comparison owns one bit: equal operands give 41, less
       gives 14 and greater gives 50. */
    return (a == b) | (a != b) << 1 | (a < b) << 2 | (a <= b) << 3 | (a > b) << 4 | (a >= b) << 5;
}
/* Same bits as rel, but -1 arrives as 4294967295, so the pair 0 and -1 gives 14 here and 50 in
   rel. */
int relu(unsigned a, unsigned b) {
    return (a == b) | (a != b) << 1 | (a < b) << 2 | (a <= b) << 3 | (a > b) << 4 | (a >= b) << 5;
}

/* Each test that holds adds its own power of two, so the sum shows which branches were taken; x =
   0 gives 1 + 4 + 32 + 64 + 128 + 256 = 485. */
int branches(int x) {
    int r = 0;
    if (gi < x) r += 1;
    if (gi >= 0) r += 2;
    if (gu > (unsigned)x) r += 4;
    if (gu <= 5) r += 8;
    if (x == gi) r += 16;
    if (x != 7) r += 32;
    if (gs < gc) r += 64;
    if (gus > guc) r += 128;
    if ((x & 4) == 0) r += 256;
    if ((x & 0x10) != 0) r += 512;
    if ((gs & 1) != 0) r += 1024;
    if ((gus & 0x8000) == 0) r += 2048;
    if ((gc & 0x80) == 0) r += 4096;
    return r;
}

int main(void) {
    int v[] = {0, 1, -1, 2147483647, -2147483647 - 1, 100};
    int i, j;
    for (i = 0; i < 6; i++) {
        for (j = 0; j < 6; j++)
            printf("%d/%d ", rel(v[i], v[j]), relu(v[i], v[j]));
        printf("\n");
    }
    for (i = -6; i < 24; i += 3)
        printf("%d ", branches(i));
    printf("\n");
    printf("%d %d %d %d\n", gc < 0, guc > 200, gs == -2, gus == 65535u);
    /* Both sides promote to int, so -1 differs from 255 until the cast makes the left side 255
       too. */
    printf("%d %d\n", gc == guc, (unsigned char)gc == guc);
    {
        int n = 0;
        unsigned u;
        /* u wraps past zero, giving 6 + 4 = 10 steps; a test with < would stop at once. The next
           loop adds 7, so 17 is printed. */
        for (u = 4294967290u; u != 4; u++)
            n++;
        for (i = 10; i > -10; i -= 3)
            n += i;
        printf("%d\n", n);
    }
    return 0;
}
