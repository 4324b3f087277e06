/* A structure parameter redeclared with another type, under -g. */
struct P { int x; };
int mk(int q, struct P q) { return 0; }
