/* Nests blocks deeply, then chains ifs so that each is the body of the one before. */
int x;
void f(void)
{
	{{{{{{{{{{{{{{{
		x = 1;
	}}}}}}}}}}}}}}}
}
void g(void)
{
	{{{{{{{{{{{{{{
		x = 1;
	}}}}}}}}}}}}}}
	if (x) if (x) if (x) if (x) if (x) if (x) if (x) if (x)
	if (x) if (x) if (x) if (x) if (x) if (x) if (x)
		x = 2;
}
