/* Assigns to, increments or takes the address of sums, casts, calls and literals. */
int i, a[3];
int f(void);
struct S { int m; } s;
struct S g(void);
void *vp;
void h(void)
{
	(int)i = 1;
	i + 1 = 2;
	f = 0;
	a = 0;
	(void)&(i + 1);
	++i++;
	g().m = 1;
	(i ? i : i) = 3;
	f()++;
	*vp = 1;
	"abc" = 1;
	'a' = 1;
	/* Assignment binds tighter than the comma, so i ends at 2. */
	i = 1, i = 2;
}
