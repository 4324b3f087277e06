/* Two int parameters kept in memory, a 4-byte local and a call, with
   position-independent code (the default). */
int g(int *);
int f(int a, int b) { int x; x = a + b; g(&x); return x; }
