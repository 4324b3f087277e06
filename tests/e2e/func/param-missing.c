/* Declares b among the parameters although the identifier list holds only a. */
int f(a)
int a, b;
{
	return a;
}
