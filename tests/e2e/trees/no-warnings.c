/* g evaluates x and drops the value, which changes nothing. */
int x;
void g(void)
{
	x;
}
