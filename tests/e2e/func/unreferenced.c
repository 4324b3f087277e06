/* Declares statics, a parameter and a local that go unused; f returns b through y. */
static int s;
static int t = 1;
static void h(void);
int f(int a, int b)
{
	int x;
	int y;
	y = b;
	return y;
}
