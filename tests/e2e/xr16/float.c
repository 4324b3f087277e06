/* Defines a float without an initialiser, an initialised double, and int and double functions. */
float f;
double d = 1.5;
int g(void) { return 1; }
double h(double x) { return x; }
