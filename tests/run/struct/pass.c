/* Structures of many sizes passed by value, returned, assigned and copied;
   sizes that are not a multiple of 4 are pushed rounded up, and the calls
   pop exactly what they pushed. */
int printf(const char *, ...);

struct S1 { char a; };
struct S2 { char a, b; };
struct S3 { char a, b, c; };
struct S5 { char a[5]; };
struct S6 { short a, b, c; };
struct S7 { char a[7]; };
struct S8 { int a, b; };
struct S9 { char a[9]; };
struct S12 { int a; short b; char c; };
struct S13 { char a[13]; };
struct S20 { int a[5]; };
struct S33 { char a[33]; };
/* The double between two smaller members forces padding, so the size printed in main depends on
   how the target aligns a double. */
struct Mix { char c; double d; short s; };

/* The macro expects a variable named seed where it is used. It writes the bytes seed, seed + 1 and
   so on over the first n bytes, whatever the member types are. */
#define FILL(s, n) { int i_; for (i_ = 0; i_ < n; i_++) ((char *)&(s))[i_] = (char)(seed + i_); }

/* Each step multiplies by 3, so the order of the bytes matters as well as their values. For
   make2(20) the bytes are 20 and 21, the sum is 20 * 3 + 21 = 81, and take2 returns 1 + 81 * 7 + 2
   = 570. */
int sumbytes(char *p, int n) {
    int s = 0, i;
    for (i = 0; i < n; i++)
        s = s * 3 + p[i];
    return s;
}

/* The structure stands between two ints, so a wrong size for it would displace one of them.
   pass##n changes its own copy and returns that. The macro suits only structures whose member a is
   an array. */
#define DEF(T, n) \
    int take##n(int x, struct T s, int y) { return x + sumbytes((char *)&s, n) * 7 + y; } \
    struct T make##n(int seed) { struct T s; FILL(s, n) return s; } \
    struct T pass##n(struct T s) { s.a[0] += 1; return s; }

struct S1 make1(int seed) { struct S1 s; FILL(s, 1) return s; }
int take1(int x, struct S1 s, int y) { return x + s.a * 7 + y; }
struct S2 make2(int seed) { struct S2 s; FILL(s, 2) return s; }
int take2(int x, struct S2 s, int y) { return x + sumbytes((char *)&s, 2) * 7 + y; }
struct S3 make3(int seed) { struct S3 s; FILL(s, 3) return s; }
int take3(int x, struct S3 s, int y) { return x + sumbytes((char *)&s, 3) * 7 + y; }
DEF(S5, 5)
struct S6 make6(int seed) { struct S6 s; FILL(s, 6) return s; }
int take6(int x, struct S6 s, int y) { return x + sumbytes((char *)&s, 6) * 7 + y; }
DEF(S7, 7)
DEF(S9, 9)
DEF(S13, 13)
DEF(S20, 20)
DEF(S33, 33)

struct S12 make12(int a, int b, int c) { struct S12 s; s.a = a; s.b = b; s.c = c; return s; }
struct Mix mkmix(char c, double d, short s) { struct Mix m; m.c = c; m.d = d; m.s = s; return m; }
/* For the values in main this is 65 + 1.5 * 2.0 + 3 = 71. */
double usemix(struct Mix m, struct Mix n) { return m.c + m.d * n.d - n.s; }

struct S20 garr[3];

int main(void) {
    int k, before = 0, *p = &before;
    struct S5 s5;
    struct S7 s7, t7;
    struct S13 s13;
    struct S33 s33, t33;
    printf("%d %d %d\n", take1(1, make1(10), 2), take2(1, make2(20), 2), take3(1, make3(30), 2));
    printf("%d %d %d\n", take5(1, make5(40), 2), take6(1, make6(50), 2), take7(1, make7(60), 2));
    printf("%d %d %d\n", take9(1, make9(70), 2), take13(1, make13(80), 2), take20(1, make20(90), 2));
    printf("%d\n", take33(1, make33(100), 2));
    /* Repeated calls in a loop: any imbalance of the stack adds up. */
    for (k = 0; k < 1000; k++) {
        /* The last round has k = 999, whose low byte is 231. With a signed char that is -25, and
           pass5 makes it -24. */
        s5 = pass5(make5(k));
        s7 = pass7(make7(k));
        s13 = pass13(make13(k));
    }
    printf("%d %d %d %d\n", s5.a[0], s7.a[6], s13.a[12], *p);
    /* t7 must keep its own first byte when s7 is changed on the next line. */
    t7 = s7;
    s7.a[0] = 99;
    printf("%d %d\n", t7.a[0], s7.a[0]);
    s33 = make33(5);
    /* Only the copy is raised by one: s33 still begins with 5 and t33 with 6, while the last byte
       of both is 5 + 32 = 37. */
    t33 = pass33(s33);
    printf("%d %d %d\n", sumbytes(s33.a, 33), sumbytes(t33.a, 33), t33.a[32]);
    {
        struct S12 a = make12(1, 2, 3), b;
        b = a;
        b.b = 1000;
        printf("%d %d %d %d %d\n", a.a, a.b, a.c, b.b, (int)sizeof(struct S12));
    }
    {
        struct Mix m = mkmix('A', 1.5, 7), n = mkmix('B', 2.0, -3);
        printf("%.3f %d\n", usemix(m, n), (int)sizeof(struct Mix));
    }
    for (k = 0; k < 3; k++)
        garr[k] = make20(k * 10);
    /* garr[1] now holds the bytes 20 to 39, so its a[4] is made of 36 to 39. */
    garr[1] = garr[2];
    printf("%d %d %d\n", garr[0].a[0], garr[1].a[4], garr[2].a[2]);
    return 0;
}
