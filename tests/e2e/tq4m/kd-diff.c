/* Adds, negates and compares through three shared globals; mul works on its argument alone. */
int i, j, k;
void add(void) { i = j + k; }
void neg(void) { i = -j; }
void eq(void) { if (i == j) k = 0; }
long mul(long x) { return 10 * x; }
