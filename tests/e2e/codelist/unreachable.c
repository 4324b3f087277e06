/* Statements follow a return, an if whose two arms both return, and a goto that jumps over a
   block. */
int f(int x)
{
	return x;
	x = 2;
	return 1;
}
int g(int x)
{
	if (x)
		return 1;
	else
		return 2;
	return 3;
}
int h(int x)
{
	goto out;
	{
		int y;
		x = 1;
	}
out:
	return x;
}
