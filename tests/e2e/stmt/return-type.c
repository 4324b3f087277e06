/* Returns a structure where int is declared, and the reverse. */
struct S { int a; };
int f(struct S s)
{
	return s;
}
struct S g(int x)
{
	return x;
}
