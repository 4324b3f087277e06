/* Struct results are discarded, assigned, passed on to another call or read through a member. */
struct T;
struct T ft(void);
struct S { int a, b; } s;
struct S g(struct S, int);
void f(void)
{
	ft();
	s = g(s, 1);
	s.a = g(g(s, 2), 3).b;
	g(s, 4) = s;
}
