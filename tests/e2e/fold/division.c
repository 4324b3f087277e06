/* Divides by constant zero and applies identities such as x * 1. */
int a[1/0];
int f(void) { return 1 / 0; }
int g(int x) { return x % 1; }
int h(int x) { return x & 0; }
int k(int x) { return x * 1 + x / 1 + (x | 0) + (x ^ 0) + (x & -1); }
/* For unsigned x, x / 4u equals x >> 2 and x % 8u equals x & 7. */
int m(unsigned x) { return x % 1u + x / 4u + x % 8u; }
