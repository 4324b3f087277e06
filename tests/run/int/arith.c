/* Integer arithmetic of every size: the operators on char, short, int and
   their unsigned kinds, in registers, in memory and with constants. */
int printf(const char *, ...);

signed char gc = -100;
unsigned char guc = 200;
short gs = -30000;
unsigned short gus = 60000;
int gi = -123456789;
unsigned gu = 4000000000u;

int main(void) {
    signed char c = 100, c2 = -7;
    unsigned char uc = 250, uc2 = 7;
    short s = 12345, s2 = -321;
    unsigned short us = 65000, us2 = 300;
    int i = 1000000, i2 = -37;
    unsigned u = 3000000000u, u2 = 77;

    /* Both operands are promoted to int first, so 100 * -7 is -700 and does not wrap to a char. */
    printf("char: %d %d %d %d %d\n", c + c2, c - c2, c * c2, c / c2, c % c2);
    printf("uchar: %d %d %d %d %d\n", uc + uc2, uc - uc2, uc * uc2, uc / uc2, uc % uc2);
    printf("short: %d %d %d %d %d\n", s + s2, s - s2, s * s2, s / s2, s % s2);
    printf("ushort: %d %d %d %d %d\n", us + us2, us - us2, us * us2, us / us2, us % us2);
    printf("int: %d %d %d %d %d\n", i + i2, i - i2, i * i2, i / i2, i % i2);
    /* Unsigned results wrap modulo 2**32: 3000000000 * 77 prints as 3366733312. */
    printf("unsigned: %u %u %u %u %u\n", u + u2, u - u2, u * u2, u / u2, u % u2);
    printf("globals: %d %d %d %d %d %u\n", gc, guc, gs, gus, gi, gu);
    printf("mixed: %d %u %d %u\n", gc * gs, guc + gu, gi / gc, gu / gus);

    /* Stores that narrow, and loads that widen again. */
    i = 300; c = i; uc = i; i = 70000; s = i; us = i;
    /* 300 leaves 44 in both char kinds and 70000 leaves 4464 in both short kinds, since the kept
       sign bit is clear. */
    printf("narrow: %d %d %d %d\n", c, uc, s, us);
    /* The low byte of gi is 0xeb, which reads as -21 signed and 235 unsigned; its low word 0x32eb
       is 13035 either way. */
    c = (signed char)gi; uc = (unsigned char)gi; s = (short)gi; us = (unsigned short)gi;
    printf("narrow2: %d %d %d %d\n", c, uc, s, us);
    /* Widening follows the type of the source: c is -21, so u becomes 4294967275. */
    i = c; u = c;
    printf("extend: %d %u %d %u\n", i, u, (int)uc, (unsigned)s);
    i = gs; u = gus;
    printf("extend2: %d %u %x %x\n", i, u, (unsigned)gc, (unsigned)(unsigned char)gc);

    /* Unary operators and masks. */
    printf("unary: %d %d %u %d %d\n", -i2, ~i2, ~u2, !i2, !0);
    printf("masks: %x %x %x %x\n", gu & 0xff00ff00u, gu | 0x0f0f, gu ^ 0xffffffffu, gi & 0xffff);
    /* The mask drops the bits shifted in from the sign, so a negative gi still yields 0x32,
       printed as 50. */
    printf("masks2: %d %d %d\n", (gi >> 8) & 0xff, (gi & 0xf0) >> 4, gc & 0x7f);

    /* Multiplication by constants, on both sides. */
    i = 12345;
    printf("mul: %d %d %d %d %d\n", i * 3, 5 * i, i * -1, i * 0, -7 * i);
    u = 123456789u;
    printf("mulu: %u %u %u\n", u * 3u, u * u, 100000u * u);

    /* Division and remainder with every sign. */
    {
        /* The quotient truncates toward zero and the remainder takes the sign of the dividend: -17
           by 5 gives -3 and -2, 17 by -5 gives -3 and 2. The smallest int is divided by 10, not
           -1, whose quotient would not fit. */
        int a[] = {17, -17, 17, -17, 0, 2147483647, -2147483647 - 1};
        int b[] = {5, 5, -5, -5, 3, 10, 10};
        int k;
        for (k = 0; k < 7; k++)
            printf("div %d %d: %d %d\n", a[k], b[k], a[k] / b[k], a[k] % b[k]);
    }
    {
        /* Read as signed, 4294967295 would be -1; unsigned, dividing it by 10 gives 429496729
           remainder 5. */
        unsigned a[] = {17, 4294967295u, 2147483648u, 5};
        unsigned b[] = {5, 10, 3, 4294967295u};
        int k;
        for (k = 0; k < 4; k++)
            printf("divu %u %u: %u %u\n", a[k], b[k], a[k] / b[k], a[k] % b[k]);
    }
    return 0;
}
