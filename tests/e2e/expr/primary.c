typedef int T;
int i;
void f(void)
{
	i = ];
	i = y;
	i = y + 1;
	i = T;
	i = __firstarg;
}
int g(int a, int b)
{
	return __firstarg + b;
}
int h = __firstarg;
void k(void)
{
	i = y;
}
