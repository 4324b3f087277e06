/* Multiplies two ints, which some targets do by a library call. */
int f(int a, int b) { return a * b; }
