/* An unsigned bit field narrower than int promotes to int, as a char or a
   short does, and so does the value of an assignment to one; a field as
   wide as an int stays unsigned. */
int printf(const char *, ...);

struct { unsigned a : 3, f : 26; unsigned w : 32; int s : 5; } b;

int main(void) {
    int z = 0, m = -1;
    b.f = 5;
    b.w = 5;
    b.s = -3;
    printf("%d %d\n", ~b.f < 1, ~b.w < 1);
    printf("%d %d\n", b.f - 6 < z, b.w - 6 < z);
    printf("%d %d\n", b.f > m, b.w > m);
    printf("%d\n", (int)sizeof(b.f + 0));
    printf("%d %d\n", b.s < b.f, -b.f);
    b.f /= -1;
    printf("%d\n", b.f);
    b.f = 1;
    printf("%d %d\n", b.f++ - 2 < z, (b.a = 0, b.f) - 3 < z);
    printf("%d %d\n", --b.f, b.f == 0);
    b.f = 0;
    printf("%d %d\n", b.f == 0, b.f ? 1 : 2);
    /* The value of an assignment has the field's type, so it promotes. */
    z = (b.f = 0) > m;
    printf("%d", z);
    z = (b.f += 1) > m;
    printf(" %d", z);
    z = ++b.f > m;
    printf(" %d", z);
    z = --b.f > m;
    printf(" %d", z);
    z = (b.w = 0) > m;
    printf(" %d\n", z);
    return 0;
}
