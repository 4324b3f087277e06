/* Spilled bytes are stored without a register for their address. */
int printf(const char *, ...);
int g[8] = {100, -7, 33, 5, -100, 13, 9, 4};
unsigned ug[4] = {255u, 16, 100, 7};
int f(int x) { return x + 1; }
int main(void) {
    int a = 123, b = 56, c = -78, d = 10, e = 3;
    unsigned ua = 200u, ub = 7, uc = 100;
    int k;
    /* A remainder takes the dividend's sign: 123 / 56 is 2 and -78 % 10 is -8, so this prints -6. */
    printf("%d\n", a / b + c % d);
    printf("%d\n", (a / b) * (c % d) - (a % e));
    printf("%d\n", a / (b / (d - e)));
    printf("%d\n", (a + b) / (c - d) + (a * e) % (b + 1));
    /* Both operators group to the left, so the last term is -7 % 9, or -7; with -14 and 3 it makes
       -18. */
    printf("%d\n", g[0] / g[1] + g[2] % g[3] + g[4] / g[5] % g[6]);
    printf("%d %d %d\n", a / f(b), f(a) % f(d), f(a / b) / f(e));
    printf("%u %u\n", ua / ub + ua % uc, ug[0] / ug[1] / ug[3] % ug[2]);
    printf("%u\n", (ua / ub) * (ua % ub) + (ub / uc));
    /* Starts at 1 because k is a divisor; a / k * k + a % k gives 123 on each pass. */
    for (k = 1; k < 8; k++)
        printf("%d: %d %d %u %u\n", k, a / k * k + a % k, c / k - c % k,
               ua / k + ua % k, (ua >> k) / (k + 1));
    {
        int v1 = a + 1, v2 = b + 2, v3 = c + 3, v4 = d + 4, v5 = e + 5;
        /* With v3 at -75 and v4 at 14 this is 7192 / -89, which truncates to -80. */
        int q = (v1 * v2) / (v3 - v4);
        printf("%d %d %d %d %d %d\n", q, v1, v2, v3, v4, v5);
        q = (v1 * v2) % (v5 + v4) + v1 / v5 - v2 % v3;
        printf("%d %d %d %d %d %d\n", q, v1, v2, v3, v4, v5);
    }
    {
        unsigned m1 = 37, m2 = 21, m3 = 3;
        /* Prints 777, 2331 and 888 + 9 = 897. */
        printf("%u %u %u\n", m1 * m2, m1 * m2 * m3, m1 * (m2 + m3) + m3 * m3);
    }
    return 0;
}
