/* Adds one to a global, writing the operator as one token and as two. */
int i;
void f(void)
{
	i += 1;
	i + = 1;
}
