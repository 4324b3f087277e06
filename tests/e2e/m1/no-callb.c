/* Returns a called function's structure result directly as its own. */
struct S { int a, b, c; };
struct S fs(void);
struct S cs(void) { return fs(); }
