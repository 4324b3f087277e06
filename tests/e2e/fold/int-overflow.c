/* Evaluates constant int expressions around the 32-bit limits, in initializers and functions. */
int a = 2147483647 + 1;
int b = -2147483647 - 2;
int c = 65536 * 65536;
int d = -(-2147483647 - 1);
int e = 1 << 31;
int f = 2 << 31;
int g(void) { return 2147483647 + 1; }
int h(void) { return 65536 * 65536; }
int i = -2147483647 - 1;
/* Division truncates toward zero: -3 plus -1 makes -4. */
int j = 7 / -2 + -7 % 2;
