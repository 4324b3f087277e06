/* Works on shared globals through indexing, shifts, divisions and calls. The divisors u and i and
   the pointer fp start at zero, so they must be set before divide, sdivide or calls runs. */
int i, a[10], b[10];
unsigned u;
double d;
int (*fp)(int);
double df(void);
int g(int, double);
void inc(void) { i = i + 1; }
void notrmw(void) { a[i] = b[i] + 1; }
int scaled(int k) { return a[k]; }
int shift(int n) { return i << n; }
unsigned divide(unsigned v) { return v / u + v % u; }
int sdivide(int v) { return v / i; }
double mixed(void) { return d + i; }
void calls(void) { df(); g(1, 2.0); (*fp)(3); }
