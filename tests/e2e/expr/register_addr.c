/* Takes the addresses of a register parameter and a register local. */
void f(register int r)
{
	register int x;
	int *p;
	x = 1;
	p = &r;
	p = &x;
	*p = x + r;
}
