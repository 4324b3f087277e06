/* Sums three register variables, 1 + 2 + 3, and leaves 6 in a. */
void f(void)
{
	register int a, b, c;
	a = 1;
	b = 2;
	c = 3;
	a = a + b + c;
}
