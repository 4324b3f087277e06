/* Branches and loops on integer, pointer, floating and character conditions, with earlier tests
   deciding which later ones are reached. */
int f(int a, int b, int *p)
{
	if (a && b)
		return 1;
	if (a || b)
		return 2;
	if (!a)
		return 3;
	if (p)
		return *p;
	if (a < b && (b < 10 || p != 0))
		return 4;
	while (a && !b)
		a--;
	for (; a > 0 || b > 0; a--, b--)
		if (a == b)
			break;
	return a ? b : a + b;
}

int g(double d, unsigned u, char c)
{
	if (d)
		return 1;
	if (u > 3u)
		return 2;
	if (c == 'x')
		return 3;
	return 0;
}

/* The first loop adds 45, the second starts at its limit and never runs, and the constant if adds
   1, so the result is 46. */
int folded(void)
{
	int i, n;

	n = 0;
	for (i = 0; i < 10; i++)
		n += i;
	for (i = 10; i < 10; i++)
		n -= i;
	if (1)
		n++;
	else
		n--;
	while (0)
		n = 0;
	return n;
}
