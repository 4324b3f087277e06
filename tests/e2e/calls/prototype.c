/* Calls to prototyped functions with varying argument counts and types, including struct arguments
   and a variadic callee. */
int f(int, double);
int g(char *);
void h(void);
int v(int, ...);
struct S { int m; } s;
int i;
double d;
void t(void)
{
	i = f(1, 2.0, 3);
	i = f(1);
	i = g(&d);
	i = g(s);
	h(1);
	i = v();
	i = v(1, 2, s, 3.0);
	i = f(s, s);
	i = f(1, 2, 3, 4);
	(void)i(1);
	/* Both 0 and (void *)0 are null pointer constants, so they convert to char *. */
	i = g(0) + g((void *)0) + g("abc");
	i = g(1);
}
