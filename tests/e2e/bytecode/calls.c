/* Nested calls, struct passing and return, narrowing through short and unsigned char, and a switch
   feed one running result, r. */
struct S { int a; char b; };
int put(char c);
int two(int x, int y);
struct S ret(struct S s) { s.a = s.a + 1; return s; }
int f(int n)
{
    struct S v, w;
    int r;
    unsigned char uc;
    put('x');
    r = two(put(1), two(2, 3));
    w = ret(v);
    {
        short s1;
        s1 = r;
        uc = s1;
    }
    {
        double d;
        d = uc;
        r = d;
    }
    /* A value such as 3 matches no case and leaves r as it was. */
    switch (n) {
    case 0: r = 1; break;
    case 1: r = 2; break;
    case 2: r = 3; break;
    case 4: r = 5; break;
    }
    if (r >= n || r < -1)
        r = -r;
    /* With n = 2 the switch sets r to 3, the test above negates it to -3, and ~r % 3 gives 2. */
    return ~r % 3;
}
