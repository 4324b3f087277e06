/* Assigning a structure through a bit field used as a pointer: the
   indirection and the assignment draw an error each, and nothing else. */
struct B { int g : 2; } b;
void f(void) { *b.g = b; }
