/* A structure of 5 bytes is pushed in 8; as the only argument it is also
   the last one reserved, and each call must pop all 8, or four million
   calls would leak 12 megabytes of stack. */
int printf(const char *, ...);

struct S5 { char a[5]; };
struct S7 { char a[7]; };

int f5(struct S5 s) { return s.a[0] + s.a[4]; }
int f7(struct S7 s, int k) { return s.a[6] - k; }

int main(void) {
    struct S5 s;
    struct S7 t;
    int k, n = 0;
    s.a[0] = 1;
    s.a[4] = 2;
    t.a[6] = 5;
    for (k = 0; k < 4000000; k++)
        n += f5(s) + f7(t, 5);
    printf("%d\n", n);
    return 0;
}
