/* Leaves the first parameter unnamed, so the body cannot refer to it. */
int f(int, char *p)
{
	return 0;
}
