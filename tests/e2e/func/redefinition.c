/* Gives f two bodies of the same type with different results. */
int f(void) { return 0; }
int f(void) { return 1; }
