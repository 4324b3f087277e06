/* Casts an int pointer to narrower and wider integers and back. */
int *p;
char c;
long l;
short sh;
void f(void)
{
	c = (char)p;
	p = (int *)l;
	l = (long)p;
	p = (int *)c;
	sh = (short)p;
	p = (int *)(unsigned)l;
}
