/* Adds two float globals and converts an int global to float. */
float a, b;
int n;
void fadd(void) { a = a + b; }
void fconv(void) { a = n; }
