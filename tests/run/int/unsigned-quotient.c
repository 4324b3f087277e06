/* Unsigned quotients and remainders of 2**31 or more compare and convert
   as unsigned values. */
int printf(const char *, ...);

static unsigned q(unsigned a, unsigned b) { return a / b; }
static unsigned r(unsigned a, unsigned b) { return a % b; }

int main(void) {
    unsigned a = 0xB60A8C9Bu, one = 1, big = 0xF0000000u;
    unsigned long wide = a / one;
    printf("%u %u\n", a / one, a % big);
    printf("%d %d\n", a / one > 0x7fffffffu, a % big >= 0x80000000u);
    printf("%d %d\n", q(a, one) == a, r(a, big) == a);
    printf("%lu %d\n", wide, (a / one ^ 0u) < 5u);
    return 0;
}
