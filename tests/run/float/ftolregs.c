/* Conversions to int while other values live in registers: the run-time
   conversion routine (or the inline sequence) may destroy ecx and edx, so
   whatever lives there is saved around it. */
int printf(const char *, ...);

int f(int *p, double d) { return p[0] * 3 + (p[1] * 5 + (p[2] * 7 + (p[3] * 9 + (int)d))); }

int g(int *p, float x, float y) {
    return p[0] + (p[1] + (p[2] + (p[3] + ((int)x + (int)y))));
}

int main(void) {
    int a[4];
    a[0] = 1;
    a[1] = 2;
    a[2] = 3;
    a[3] = 4;
    printf("%d\n", f(a, 100.7));
    printf("%d\n", f(a, -100.7));
    printf("%d\n", g(a, 2.5f, -7.75f));
    return 0;
}
