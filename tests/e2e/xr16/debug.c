/*
 * Line markers place f in t.c and g in inc.h within one translation unit.
 */
# 1 "t.c"
int f(int a)
{
    return a + 1;
}
# 1 "inc.h"
int g(void)
{
    return 2;
}
