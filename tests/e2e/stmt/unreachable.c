/* Places statements after a return; in f3 one carries an unused label. */
int g(void);
int f1(void)
{
	return 1;
	return 2;
}
int f2(int x)
{
	return x;
	{
		g();
	}
	return 0;
}
int f3(void)
{
	return 1;
L:	return 2;
}
int f4(int x)
{
	return x;
	x = 1;
	return 0;
}
