/* Places case labels at both ends of the 32-bit int and unsigned ranges, so the span between them
   exceeds the largest int. */
int f(int x)
{
	switch (x) {
	/* Written as a subtraction because 2147483648 alone does not fit a 32-bit int. */
	case -2147483647 - 1: return 1;
	case -2147483647: return 2;
	case -2147483646: return 3;
	case -2147483645: return 4;
	case 2147483644: return 5;
	case 2147483645: return 6;
	case 2147483646: return 7;
	case 2147483647: return 8;
	}
	return 0;
}
int g(unsigned u)
{
	switch (u) {
	case 0: return 1;
	case 1: return 2;
	case 2: return 3;
	case 3: return 4;
	case 0x7fffffff: return 5;
	/* Follows the label above directly as unsigned; read as signed, the two would be far apart. */
	case 0x80000000: return 6;
	case 0xfffffffe: return 7;
	case 0xffffffff: return 8;
	}
	return 0;
}
int h(int x)
{
	switch (x) {
	case -2147483647 - 1: return 1;
	case 0: return 2;
	case 2147483647: return 3;
	case 7: return 4;
	}
	return 0;
}
