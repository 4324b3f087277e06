/* A variadic function with two named int parameters stores %i2-%i5 into
   its argument words after the save. */
int v(int a, int b, ...) { return a + b; }
