/* Takes a two-int structure by value, ignores it and returns 0. */
struct S { int a, b; };
int f(struct S s) { return 0; }
