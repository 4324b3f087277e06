/* Evaluates expressions and drops their values, so what remains is the calls, the stores to x and
   the volatile read. */
int x, y;
volatile int *vp;
int f(void);
void g(void)
{
	x;
	(void)x;
	x; y;
	x++;
	f();
	x = 1;
	*vp;
	x, y, f();
	x + f();
	-x;
	(void)f();
	x ? f() : y;
	x && f();
	x || y;
	(char)x;
	(double)x;
	(long)f();
	1;
}
