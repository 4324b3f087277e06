# 2 "/proc/self/fd/0"
int g;
void f(void)
{
    g = 1;
}
