/* One function holds a static, an extern and an array filled from a string. */
void f(void)
{
    static int n = 3;
    extern int v;
    char buf[] = "abc";
    buf[0] = 0;
}
int g;
