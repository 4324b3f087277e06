/*
 * Stores to v twice, with line markers changing the source name in between.
 */
# 2 "/proc/self/fd/0"
int v;
int h(int a)
{
    v = a;
# 1 "other.h"
    v = a + 1;
# 9 "/proc/self/fd/0"
    return v;
}
