/* Expressions that need more registers than there are, so that values are
   spilled to the frame and reloaded; spills across calls, divisions and
   shifts, which pin eax, ecx and edx. */
int printf(const char *, ...);

/* Returns its argument unchanged, so a call to it alters no result but forces values still needed
   to survive the call. */
int id(int x) { return x; }

/* The shift count stays within 1 to 4. Callers must choose a and b so that the divisor is not
   zero; the two calls in main give 3 and -8. */
int deep(int a, int b, int c, int d, int e, int f, int g, int h) {
    return ((a + b) * (c + d) - (e + f) * (g + h)) ^
           (((a - b) * (c - d) + (e - f) * (g - h)) << ((a & 3) + 1)) ^
           ((a * b + c * d + e * f + g * h) / ((a | 1) + (b & 7)));
}

/* All eight sums and differences feed one product; with the values from main it is 19800 * -3648 =
   -72230400, which fits an int. */
int tree(int *v) {
    return (((v[0] + v[1]) * (v[2] + v[3])) + ((v[4] + v[5]) * (v[6] + v[7]))) *
           (((v[8] - v[9]) * (v[10] - v[11])) - ((v[12] - v[13]) * (v[14] - v[15])));
}

/* b | 1 cannot be zero, but n + 1 must stay below 32 and b + 3 must not wrap to zero. Everything
   else wraps modulo 2**32. */
unsigned mixed(unsigned a, unsigned b, int n) {
    return ((a << n) + (b >> n)) * ((a / (b | 1)) + (a % 13) + (b << (n + 1))) -
           ((a ^ b) >> (n & 7)) * ((a + n) % (b + 3));
}

/* The calls may run in any order without changing the result; 10 and 20 give 400 * 40 + 3 * 0 + 30
   * 7 = 16210. */
int withcalls(int a, int b) {
    return (a * id(b) + b * id(a)) * (id(a + b) - id(a - b)) + (a / id(3)) * (b % id(5)) +
           id(id(a) + id(b)) * id(7);
}

/* The divisor is zero if a * c is -1 or b * c is -2; neither call comes near that. */
double fdeep(double a, double b, double c) {
    return ((a + b) * (a - b) + (b + c) * (b - c)) / ((a * c + 1) * (b * c + 2)) +
           ((a * b - c) * (b * c - a) - (c * a - b)) * 0.001;
}

int main(void) {
    int v[16], k;
    for (k = 0; k < 16; k++)
        v[k] = k * k * 3 - 20 + (k & 1) * 7;
    printf("%d %d\n", deep(1, 2, 3, 4, 5, 6, 7, 8), deep(-9, 17, 5, -3, 100, 7, -50, 12));
    printf("%d\n", tree(v));
    printf("%u %u\n", mixed(123456789u, 987654u, 3), mixed(4000000000u, 77u, 9));
    printf("%d %d\n", withcalls(10, 20), withcalls(-7, 3));
    printf("%.6f %.6f\n", fdeep(1.5, 2.5, -3.0), fdeep(10, 0.25, 7));
    {
        int a = 1, b = 2, c = 3, d = 4, e = 5, f = 6, g = 7, h = 8, i = 9, j = 10;
        /* The innermost sum is 15 and the first chain grows to 61439, while the second collapses
           to 1, so r is 61438. */
        int r = (a + b * (c + d * (e + f * (g + h * (i + j * (a + b * (c + d))))))) -
                (j - i * (h - g * (f - e * (d - c * (b - a)))));
        printf("%d\n", r);
        /* The masks keep the counts small; the terms are 4 + 48 + 1 + 7 + 2 + 0 + 3 + 0 = 65. */
        r = (a << b) + (c << d) + (e >> (f & 3)) + (g << (h & 7)) + (i >> (j & 3)) + (a / b) + (c % d) + (e / f);
        printf("%d\n", r);
    }
    return 0;
}
