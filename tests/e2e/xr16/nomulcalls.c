/* Divides one int parameter by another; b must not be zero. */
int q(int a, int b) { return a / b; }
