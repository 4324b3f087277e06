void f(int x)
{
	x = 1;
	else;
	if (x) x = 2 ]
	x = 3;
}
