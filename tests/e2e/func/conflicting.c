/* Follows a prototype with an old-style definition, where the undeclared b defaults to int. */
int f(char, int);
int f(a, b)
char a;
{
	return a + b;
}
