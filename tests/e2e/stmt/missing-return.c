/* Mixes returns with and without values; k returns on both branches. */
int f(int x)
{
	if (x)
		return;
	x = 2;
}
void g(void)
{
	return 1;
}
int h(int x)
{
	while (x)
		return 1;
}
int k(int x)
{
	if (x)
		return 1;
	else
		return 2;
}
