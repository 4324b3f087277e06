/* f(int, double, int): the double takes words 1 and 2 and is stored from
   %i1 and %i2 into its slots; seven ints: the seventh lives at [%fp+92]; a
   double at word 5 stores %i5, its first word, beside the caller's second. */
int f(int a, double d, int b) { return a + (int)d + b; }
int seven(int a, int b, int c, int d, int e, int f, int g) { return a + g; }
int call(void) { return f(1, 2.5, 3) + seven(1, 2, 3, 4, 5, 6, 7); }
double w5(int a, int b, int c, int d, int e, double x) { return x; }
