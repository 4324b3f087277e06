/* Passes a structure by value: pass hands use a copy of gs. */
struct S { int a, b, c; };
struct S gs;
int use(struct S s) { return s.b; }
int pass(void) { return use(gs); }
