/* A structure assignment from a call is a value like any other: the
   assigned object, also when it lies at offset 0 of an array or of an
   enclosing structure, whose own type differs. */
int printf(const char *, ...);

struct S { int f; };
struct T { struct S s; int pad[10]; } t;

struct S g(void) { struct S s; s.f = 7; return s; }
int h(struct S s) { return s.f; }

int main(void) {
    struct S a[1], b, c[2];
    int x, i = 1;
    b = a[0] = g();
    printf("%d %d\n", b.f, a[0].f);
    printf("%d\n", h(a[0] = g()));
    x = (a[0] = g()).f;
    printf("%d\n", x);
    t.pad[0] = 99;
    b = t.s = g();
    printf("%d %d %d\n", h(t.s = g()), b.f, (t.s = g()).f);
    printf("%d %d\n", h(c[i] = g()), (b = c[0] = g()).f + b.f);
    return 0;
}
