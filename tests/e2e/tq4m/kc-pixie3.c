/* Adds one to a global long in place. */
long l;
void f(void) { l = l + 1; }
