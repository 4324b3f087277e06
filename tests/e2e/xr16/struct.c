/* Copies structures by assignment, return and argument; take stores mk's copy of gs back into gs. */
struct S { int a, b, c; };
struct B { int x[10]; };
struct S gs;
struct B b1, b2;
struct S mk(void) { return gs; }
void cp(void) { b1 = b2; }
void take(void) { gs = mk(); }
int use(struct S s) { return s.b; }
int pass(void) { return use(gs); }
