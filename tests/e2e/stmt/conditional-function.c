/* Tests the address of g, not its result, in each condition. */
int g(void);
void f(void)
{
	if (g)
		g();
	while (g)
		;
	for (; g; )
		g();
	do
		g();
	while (g);
}
