/* A structure assigned to itself, where the one address serves as both the
   source and the destination of the copy: the copy must leave every member
   as it was and must not run past the structure.  The sizes take the
   copy loop with and without a tail, with words and with bytes, and with a
   length too large for an immediate. */
int printf(const char *, ...);

struct W5 { int a[5]; };
struct W6 { int a[6]; };
struct B21 { char c[21]; };
struct H { short h[11]; };
struct Big { int a[1100]; };

static struct W5 w5;
static struct W6 w6;
static volatile struct W6 v6;
static struct B21 b21;
static struct H h;
static struct Big big;
static int after = 77;

static long sum(const int *a, int n) {
    long s = 0;
    int i;
    for (i = 0; i < n; i++)
        s += (long)(i + 1) * a[i];
    return s;
}

int main(void) {
    struct W6 *p = &w6;
    long s;
    int i;
    for (i = 0; i < 5; i++)
        w5.a[i] = 10 + i;
    for (i = 0; i < 6; i++)
        w6.a[i] = 20 + i;
    for (i = 0; i < 6; i++)
        v6.a[i] = 30 + i;
    for (i = 0; i < 21; i++)
        b21.c[i] = (char)('a' + i);
    for (i = 0; i < 11; i++)
        h.h[i] = (short)(100 * i - 300);
    for (i = 0; i < 1100; i++)
        big.a[i] = i % 7;

    w5 = w5;
    w6 = w6;
    v6 = v6;
    b21 = b21;
    h = h;
    big = big;
    *p = *p;

    printf("w5 %ld\n", sum(w5.a, 5));
    printf("w6 %ld %d\n", sum(w6.a, 6), p->a[5]);
    s = 0;
    for (i = 0; i < 6; i++)
        s += v6.a[i];
    printf("v6 %ld\n", s);
    printf("b21 %.21s\n", b21.c);
    s = 0;
    for (i = 0; i < 11; i++)
        s += h.h[i];
    printf("h %ld %d %d\n", s, h.h[0], h.h[10]);
    printf("big %ld\n", sum(big.a, 1100));
    printf("after %d\n", after);
    return 0;
}
