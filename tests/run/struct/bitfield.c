/* Bit fields: signed and unsigned, of many widths and positions, read,
   written, incremented and compared, in globals, locals and through
   pointers. */
int printf(const char *, ...);

struct B {
    unsigned a : 3;
    signed b : 5;
    unsigned c : 1;
    int d : 12;
    unsigned e : 11;
    unsigned f : 32;
    int g : 2;
};

struct B gb;

void show(struct B *p) {
    printf("%u %d %u %d %u %u %d\n", p->a, p->b, p->c, p->d, p->e, p->f, p->g);
}

int main(void) {
    struct B b, *p = &b;
    int k;
    b.a = 5; b.b = -9; b.c = 1; b.d = -2000; b.e = 2047; b.f = 4000000000u; b.g = -2;
    show(&b);
    b.a = 9;           /* keeps the low 3 bits */
    b.b = 17;          /* wraps to -15 */
    b.e += 3;          /* wraps to 2 */
    p->d = p->d * 2 + 1;
    p->g = 1;
    show(p);
    gb = b;
    gb.c = !gb.c;
    gb.a++;
    gb.b--;
    show(&gb);
    for (k = 0; k < 8; k++) {
        gb.a = k;
        gb.b = k - 4;
        printf("%d", gb.a * 10 + gb.b + (gb.b < 0) + (gb.a == 3));
        printf(k < 7 ? " " : "\n");
    }
    printf("%d %d\n", (int)sizeof(struct B), b.d < 0 && b.e < 10);
    {
        struct { unsigned lo : 4, hi : 4; } n;
        n.lo = 0xc;
        n.hi = 0x3;
        printf("%x %x %x\n", n.lo, n.hi, n.lo << 4 | n.hi);
    }
    return 0;
}
