/* Builds a structure, passes it by value and switches on the result, with locals in nested blocks. */
struct P { int x, y; };
struct P mk(int x)
{
    struct P p;
    p.x = x;
    p.y = x * x + x * x;
    return p;
}
int use(struct P p, char c) { return p.y + c; }
int g;
int f(int a)
{
    int r;
    {
        int b;
        b = a;
        { double t; t = b; r = t; }
    }
    {
        char k;
        k = a;
        /* The result is 2 * k * k + k, so k = 1 gives 3, which has no case. */
        r = use(mk(k), k);
    }
    switch (r) {
    case 1: g = 1; break;
    case 2: g = 2; break;
    case 4: g = 4; break;
    case 5: if (a > g) goto out;
    }
out:
    return r;
}
