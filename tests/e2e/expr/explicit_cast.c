/* Narrows constants to char: 70000 becomes 4464 in a 16-bit short, then 112. */
char c;
void f(void)
{
	c = 300;
	c = (char)300;
	c = (char)(short)70000;
}
