/* Passes and returns many types, with main supplying integers, floating values, strings, null
   pointers, structures, variadic arguments and an array. Apart from fact, which recurses down to
   1, the callees do little more than hand back or combine their arguments. */
int printf(const char *, ...);
struct P { int x; char c; };
int fact(int n) { if (n <= 1) return 1; return n * fact(n - 1); }
double half(double d, float f) { return d / 2 + f; }
char *name(char *s, unsigned char *u) { return s; }
struct P mk(int x, struct P q) { struct P p; p.x = x; p.c = q.c; return p; }
long long big(long long a, unsigned long long b) { return a + b; }
unsigned short us(unsigned short v, signed char c, long l, unsigned long ul) { return v; }
int many(int n, ...) { return n; }
void nothing(void) { }
int *ptr(int *p, int a[2][2]) { return p; }
int main(void)
{
    struct P q;
    int m[2][2];
    q.x = 1; q.c = 'A';
    fact(3);
    half(3.0, 0.5f);
    name("hello", 0);
    name(0, (unsigned char *)"x");
    mk(7, q);
    big(-5, 10);
    q.x = us(65535, -1, -7L, 123456UL);
    many(2, 3, 4);
    nothing();
    ptr(0, m);
    return 0;
}
