/* Compound assignments with zero on the right, whose left operands are || and ?: expressions
   containing calls. */
int g(int);
int f(int a, int b)
{
	if ((a || g(b)) &= 0)
		return 1;
	if ((a ? g(a) : b) &= 0)
		return 2;
	return 0;
}
