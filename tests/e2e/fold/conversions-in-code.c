/* Converts oversized constants with and without casts; 300 becomes 44 in c. */
unsigned char c;
int i;
void f(void)
{
	c = 300;
	i = 4294967295u;
	i = (int)4294967295u;
	c = (unsigned char)300;
	c = 255;
}
