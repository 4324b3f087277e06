/* Old-style definitions without prototypes; b has no declaration and defaults to int. */
int f(a, b)
char a;
{
	return a + b;
}
int g()
{
	return f(1, 2);
}
