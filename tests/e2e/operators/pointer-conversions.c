/* Casts pointers to narrow integers and between object and function pointer types. */
char c;
short sh;
int *ip;
int (*fp)(void);
void f(void)
{
	c = (char)ip;
	sh = (short)ip;
	ip = (int *)fp;
	fp = (int (*)(void))ip;
	ip = (int *)ip;
	c = (char)(unsigned)ip;
}
