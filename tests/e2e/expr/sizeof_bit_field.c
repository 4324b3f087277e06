/* Checks at compile time that expressions built on bit fields have int size, then applies sizeof
   to the fields themselves. An ok array has bound 1 when its equality holds and -1 otherwise. */
struct B { unsigned u : 3; int i : 5; int n; struct { unsigned v : 2; } s; } bit, *bp;
int ok1[sizeof(bit.u + 0) == sizeof(unsigned) ? 1 : -1];
int ok2[sizeof(+bit.u) == sizeof(unsigned) ? 1 : -1];
int ok3[sizeof((unsigned)bit.u) == sizeof(unsigned) ? 1 : -1];
int ok4[sizeof(bit.u | 0) == sizeof(unsigned) ? 1 : -1];
int ok5[sizeof(bit.i - 0) == sizeof(int) ? 1 : -1];
int ok6[sizeof(0, bit.u) == sizeof(unsigned) ? 1 : -1];
int ok7[sizeof bit.n == sizeof(int) ? 1 : -1];
/* Operands of sizeof are not evaluated, so bit.u is neither incremented nor set. */
int ok8[sizeof(bp->s.v * 1) + sizeof(bit.u++) + sizeof(bit.u = 1) == 3 * sizeof(int) ? 1 : -1];
int ok9[sizeof(1 ? bit.u : bit.u) + sizeof(bit.i << 0) == 2 * sizeof(int) ? 1 : -1];
void f(void)
{
	unsigned long n;
	n = sizeof bit.u;
	n = sizeof(bit.u);
	n = sizeof((bit.i));
	n = sizeof (bit).u;
	n = sizeof(bp->u);
	n = sizeof bp->s.v;
	n = sizeof(((*bp).s).v);
}
