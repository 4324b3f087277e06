/* Division and remainder take the dividend in eax and the divisor in ecx
   and destroy edx: values that live in those registers around a division
   must survive it, and nested divisions must not overwrite each other. */
int printf(const char *, ...);

int g[8] = {100, -7, 33, 5, -1000, 13, 9, 4};
unsigned ug[4] = {4294967295u, 16, 1000, 7};

int f(int x) { return x + 1; }

int main(void) {
    int a = 1234, b = 56, c = -789, d = 10, e = 3;
    unsigned ua = 3000000000u, ub = 7, uc = 1000;
    int k;
    printf("%d\n", a / b + c % d);
    printf("%d\n", (a / b) * (c % d) - (a % e));
    printf("%d\n", a / (b / (d - e)));
    printf("%d\n", (a + b) / (c - d) + (a * e) % (b + 1));
    printf("%d\n", g[0] / g[1] + g[2] % g[3] + g[4] / g[5] % g[6]);
    printf("%d %d %d\n", a / f(b), f(a) % f(d), f(a / b) / f(e));
    printf("%u %u\n", ua / ub + ua % uc, ug[0] / ug[1] / ug[3] % ug[2]);
    printf("%u\n", (ua / ub) * (ua % ub) + (ub / uc));
    for (k = 1; k < 8; k++)
        printf("%d: %d %d %u %u\n", k, a / k * k + a % k, c / k - c % k,
               ua / k + ua % k, (ua >> k) / (k + 1));
    /* Many values live across one division. */
    {
        int v1 = a + 1, v2 = b + 2, v3 = c + 3, v4 = d + 4, v5 = e + 5;
        int q = (v1 * v2) / (v3 - v4);
        printf("%d %d %d %d %d %d\n", q, v1, v2, v3, v4, v5);
        q = (v1 * v2) % (v5 + v4) + v1 / v5 - v2 % v3;
        printf("%d %d %d %d %d %d\n", q, v1, v2, v3, v4, v5);
    }
    /* Unsigned multiply: eax and edx again. */
    {
        unsigned m1 = 65537, m2 = 65521, m3 = 3;
        printf("%u %u %u\n", m1 * m2, m1 * m2 * m3, m1 * (m2 + m3) + m3 * m3);
    }
    return 0;
}
