/* The struct from g is stored in a[0], and the value of that assignment is then copied to b. */
struct S { int f; };
struct S g(void);
void k(void) { struct S a[1], b; b = a[0] = g(); }
