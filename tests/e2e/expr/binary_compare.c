/* Comparison and logical operators over mixed struct, pointer and arithmetic operands. */
struct S { int a; } s;
int *p;
double d;
char *c;
int i;
void f(void)
{
	i = p < d;
	i = p == c;
	i = s && 1;
	i = c || s;
	i = d > c;
	i = p >= c;
	i = p != 1;
	i = s == s;
	i = p == 0;
	/* A void * may be compared for equality with any object pointer, so p needs no cast. */
	i = p != (void *)c;
}
