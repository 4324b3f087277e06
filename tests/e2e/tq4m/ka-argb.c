/* Passes a global structure of two ints by value to g. */
struct S { int a, b; } s;
void g(struct S);
void f(void) { g(s); }
