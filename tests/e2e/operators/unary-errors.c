/* Applies unary operators to a structure and a double, discarding the results. */
struct S { int a; } s;
double d;
void f(void)
{
	(void)-s;
	(void)~d;
	(void)!s;
	(void)+s;
}
