/* Passes a structure, a union, an enumeration and integers of several widths to h, which returns l
   unchanged. */
enum color { RED, GREEN };
struct inner { short q; };
union u { int i; char c; };
struct S { int x; char c[2]; struct inner in; union u v; unsigned b : 3; int m[2][2]; };
long h(struct S s, union u w, enum color e, long l, unsigned long ul, unsigned short us, signed char sc)
{
    return l;
}
