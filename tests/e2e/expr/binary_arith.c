/* Arithmetic, shift and bitwise operators applied to struct, pointer and double operands, with the
   results assigned to i. */
struct S { int a; } s;
int *p, *q;
double d;
char *c;
int i;
void f(void)
{
	i = s + 1;
	i = p * 2;
	i = d % 2;
	i = d << 1;
	i = p & 1;
	i = p - c;
	i = 1 - p;
	i = p + q;
	i = p | q;
	i = d ^ 1;
	i = s / 2;
	i = s >> 1;
	i = 2 >> d;
}
