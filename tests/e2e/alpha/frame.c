/* Taking the address of l keeps it in memory, while a and b must outlive the call to g. */
int g(long *);
int f(int a, int b) { long l; g(&l); return a + b; }
