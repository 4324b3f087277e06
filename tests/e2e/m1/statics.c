/* Each function has its own static n, so the results are 5 and 6. */
int counter(void) { static int n = 5; return n; }
int other(void) { static int n = 6; return n; }
unsigned mask(unsigned u) { return u & 0xff00u; }
char e9[] = "\351";
