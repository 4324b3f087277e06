/* Keeps a call's result in a register variable beside an array in memory. */
int g(int);
int f(int a)
{
	register int r;
	int l[1];
	l[0] = a;
	r = g(l[0]);
	return r + l[0];
}
int add(int a, int b) { return a + b; }
long lid(long a) { return a; }
float fid(float x) { return x; }
