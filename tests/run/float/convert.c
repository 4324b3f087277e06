/* Every conversion with a floating type: from and to signed and unsigned
   integers of each size, between float and double, in registers and in
   memory; conversion to an integer truncates toward zero. */
int printf(const char *, ...);

signed char gc = -5;
unsigned char guc = 250;
short gs = -1234;
unsigned short gus = 54321;
int gi = -987654;
unsigned gu = 3000000000u;
float gf = -2.75f;
double gd = 12345.678;

int main(void) {
    /* The two largest entries are 2**31 - 128 in size, the last float step below 2**31, so storing
       them in f loses nothing and both they and their negations still fit an int. */
    double vals[] = {0.0, 0.4, 0.5, 0.9, 1.5, -0.5, -1.5, -2.9, 2147483520.0, -2147483520.0, 255.75, 65535.5};
    int k;
    double d;
    float f;
    for (k = 0; k < 12; k++) {
        int i = vals[k];
        f = vals[k];
        printf("%.2f: %d %d %d\n", vals[k], i, (int)f, (int)-vals[k]);
    }
    /* Only the first eight entries are small enough for a signed char, and for a short once
       multiplied by 100; 1.5 gives 1 and 150. */
    for (k = 0; k < 8; k++) {
        signed char c = vals[k];
        short s = vals[k] * 100;
        printf("%d %d\n", c, s);
    }
    printf("%.3f %.3f %.3f %.3f\n", (double)gc, (double)guc, (double)gs, (double)gus);
    printf("%.3f %.3f %.3f %.3f\n", (float)gc, (float)guc, (float)gs, (float)gus);
    printf("%.3f %.3f\n", (double)gi, (double)gu);
    printf("%.3f %.3f\n", (float)gi, (float)gu);
    {
        unsigned us[] = {0, 1, 2147483647u, 2147483648u, 4294967295u, 123456789u};
        for (k = 0; k < 6; k++) {
            /* A double holds 32 bits exactly, so each value must come back unchanged, also those
               above 2147483647 that a signed conversion would get wrong. */
            d = us[k];
            printf("%u -> %.1f -> %u\n", us[k], d, (unsigned)d);
        }
        d = 4000000000.0;
        printf("%u %u\n", (unsigned)d, (unsigned)(d / 2));
    }
    printf("%d %d %d %u\n", (int)gf, (int)gd, (short)gd, (unsigned)gd);
    printf("%d %d\n", (signed char)gf, (unsigned char)(gd / 100));
    f = gd;
    d = gf;
    printf("%.3f %.3f %.9f\n", f, d, (double)(float)0.1);
    /* Conversions inside expressions. */
    {
        int i = 7, j = 2;
        short s = 3;
        printf("%.4f %.4f %d %d\n", i / (double)j, (double)(i / j), (int)(i * 1.5), (int)(gd / s));
        printf("%.4f\n", gi * 0.5 + gs * 0.25 - gc);
        /* Each cast truncates before the addition: 2716048.5 and 999999.678 become 2716048 and
           999999, sum 3716047, where one cast over the whole sum would give 3716048. */
        printf("%d\n", (int)(gf * gi) + (int)(gd - gi));
    }
    return 0;
}
