/* Post-increments hold their operand several times; finding the calls in
   such an argument must not take time exponential in the nesting. */
int x, a[4];
int f(int);
void g(void)
{
	x = f(a[a[a[a[a[a[a[a[a[a[a[a[a[a[a[a[a[a[a[a[a[a[a[a[a[a[a[a[a[a[a[a[a[a[a[a[a[a[a[a[x++]++]++]++]++]++]++]++]++]++]++]++]++]++]++]++]++]++]++]++]++]++]++]++]++]++]++]++]++]++]++]++]++]++]++]++]++]++]++]++]++);
}
