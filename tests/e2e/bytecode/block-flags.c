/* The struct returned by get goes straight into put as an argument, with no named object between. */
struct S { int a; };
struct S s;
struct S get(void);
void put(struct S);
void f(void) { put(get()); }
