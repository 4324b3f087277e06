/* Uses a structure as an operand of && and of ||. */
struct S { int a; } s;
int i;
void f(void)
{
	i = s && i;
	i = i || s;
}
