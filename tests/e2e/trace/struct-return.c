/* mk fills a local structure from x and zero, then returns it by value. */
struct P { int x, y; };
struct P mk(int x)
{
    struct P p;
    p.x = x;
    p.y = 0;
    return p;
}
