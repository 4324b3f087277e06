/* Negates unsigned values, which wrap modulo 2^32 when unsigned has 32 bits. */
unsigned u;
int n1[-1u == 4294967295u];
void f(void)
{
	u = -u;
	u = - -u;
	u = -(int)u;
}
