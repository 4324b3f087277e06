/*
 * Line directives place the code first in a device path, then in a descriptor path.
 */
# 1 "/dev/zero"
int h(void) { return 0; }
int g;
# 5 "/proc/self/fd/0"
void f(void)
{
    g = 1;
}
