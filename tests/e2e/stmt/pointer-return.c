/* Returns addresses of locals, a parameter and a static, which alone outlives its call. */
int *f(int p)
{
	int x;
	return &x;
}
int *g(int p)
{
	return &p;
}
char *h(char *q)
{
	char buf[4];
	return q ? q : buf;
}
int *k(int p)
{
	static int s;
	return &s;
}
