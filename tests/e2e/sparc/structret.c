/* A structure result: the callee takes the result area's address from
   [%fp+64] and returns past the caller's unimp word; the caller stores
   the address at [%sp+64] in the call's delay slot. */
struct s { int a, b, c; };
struct s make(int x) { struct s r; r.a = x; r.b = x; r.c = x; return r; }
int get(void) { struct s t; t = make(5); return t.b; }
