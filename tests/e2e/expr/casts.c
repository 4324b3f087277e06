/* Casts between arithmetic, enum, pointer, struct, function and void types, some as values and
   some as discarded statements. */
struct S { int m; } s; enum E { A, B };
int i, *p;
double d;
void v(void);
void f(void)
{
	s = (struct S)s;
	i = (int)s;
	p = (int *)d;
	d = (double)p;
	i = (int)v();
	(int)i = 1;
	i = (int)(void)0;
	p = (int *)f;
	(void)f;
	(void)s;
	(void)v();
	/* The cast binds tighter than +, so this is 1 + 1 = 2. */
	i = (enum E)1 + B;
	d = (const double)i;
	i = (int (*)(void))p;
}
