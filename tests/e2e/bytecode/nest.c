/* The three-argument call must finish first, because its result is the argument of f1. */
int g3(int, int, int);
int f1(int);
int h(void) { return f1(g3(1, 2, 3)); }
