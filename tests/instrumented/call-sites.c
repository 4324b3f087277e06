/*
 * Calls through a function table and prints the results. v goes from 10 to 11, then to dec(11) +
 * inc(11) = 22, so p is {22, -22}.
 */
# 1 "calls.c"
int printf(const char *, ...);
struct P { int x, y; };
struct P pair(int x) { struct P p; p.x = x; p.y = -x; return p; }
int inc(int x) { return x + 1; }
int dec(int x) { return x - 1; }
int (*ops[2])(int) = { inc, dec };
int main(void)
{
    int i = 0, v = 10;
    struct P p;
    v = (*ops[i++])(v);
    v = (*ops[i++])(v) + ops[0](v);
    p = pair(v);
    printf("%d %d %d %d\n", i, v, p.x, p.y);
    return i ? 0 : 1;
}
