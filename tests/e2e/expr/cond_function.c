/* Function names serve as conditions here; they decay to non-null addresses. */
int f(void), g(void);
int (*fp)(void);
void t(int c)
{
	int i;
	i = f ? 1 : 2;
	fp = c ? f : g;
	i = fp ? 1 : 2;
	i = *fp ? 1 : 2;
	i = c ? 1 : 2;
}
