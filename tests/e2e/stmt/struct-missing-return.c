/* Structure functions that end without a value or forward another call's result. */
struct s { int a; };
struct s f(void) { }
struct s g(int x) { if (x) return; return f(); }
