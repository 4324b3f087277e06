/* Gives binary operators, assignment and the conditional operands of structure, double and pointer
   type. */
struct S { int a; } s;
int i, *p;
double d;
void f(void)
{
	i = s * i;
	i = s / i;
	i = d % i;
	i = d & i;
	i = d | i;
	i = d ^ i;
	i = d << i;
	i = i >> d;
	i = s == i;
	i = s != i;
	i = s < i;
	i = s <= i;
	i = s > i;
	i = s >= i;
	i = p + p;
	i = i - p;
	i = p - d;
	s = i;
	i = i ? s : i;
}
