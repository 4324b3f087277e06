/* Applies unary operators to structure, pointer and double operands. */
struct S { int a; } s;
int *p;
double d;
int i;
void f(void)
{
	i = -s;
	i = ~d;
	(void)!s;
	(void)+p;
	d = -p;
	i = ~p;
}
