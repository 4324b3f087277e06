/* Names are used before any declaration is in scope, within blocks and at file scope, and some are
   declared later. */
void f(void)
{
	int i;
	i = undeclared_fn(1);
	i = undeclared_fn(2);
	i = x;
	i = x;
}
void g(void)
{
	int i;
	i = x;
	i = undeclared_fn(3);
}
double undeclared_fn(int);
void a(void) { extern double h(void); }
void b(void) { int i; i = h(); }
/* The operand of sizeof is not evaluated, so k is not called here. */
int n = sizeof k(1);
int k(int x) { return x + n; }
