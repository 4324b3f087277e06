/* Passes a structure by value and reads, returns, forwards or ignores it. */
struct P { int x, y; };
int use(struct P p);
int member(struct P a) { return a.x; }
struct P whole(struct P b) { return b; }
int pass(struct P c) { return use(c); }
int unused(struct P d, int n) { return n; }
int old(e) struct P e; { return e.y; }
