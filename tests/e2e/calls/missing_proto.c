/* Two functions call g with no declaration of it in scope, twice in f and once in h. */
void f(void)
{
	int i;
	i = g(1);
	i = g(2);
}
void h(void)
{
	int i;
	i = g(3);
}
