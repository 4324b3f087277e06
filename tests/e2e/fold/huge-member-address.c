/* The address of a member of a structure too large for its size in bits to
   fit an int. */
struct S { int x; char a[300000000]; } *p;
char *f(void) { return p->a; }
