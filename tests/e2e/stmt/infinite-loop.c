/* Loops without exit, built from goto, for and while. */
void f(void)
{
x:	goto x;
}
void g(void)
{
	for (;;)
		;
}
void h(void)
{
	while (1)
		;
}
void k(void)
{
p:	goto q;
q:	goto p;
}
void m(void)
{
a:
b:	goto a;
}
