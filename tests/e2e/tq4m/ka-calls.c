/* Combines a dense switch, int and long calls, and a variadic function. */
int s;
long m;
int h(int a, int b, int c);
long k(long a, int b);
int sw(void)
{
	switch (s) {
	case 1: return 10;
	case 2: return 20;
	case 3: return 30;
	case 4: return 40;
	}
	return 0;
}
void calls(void) { s = h(1, 2, 3); }
/* The prototype converts 5 to long before the call. */
void lcall(void) { m = k(5, 1); }
int va(int n, ...) { return n; }
