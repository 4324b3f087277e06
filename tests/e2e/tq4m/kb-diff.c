/* Passes an array element as third argument, compares a byte and returns a float. */
int g;
unsigned char c;
int h(int a, int b, int c);
int f(int a)
{
	int l[1];
	l[0] = a;
	return h(0, 1, l[0]);
}
void e(void) { if (c != 7) g = 1; }
float fz(float x) { return x; }
