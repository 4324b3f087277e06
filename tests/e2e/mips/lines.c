# 1 "lines.c"
/* Line records of -g: the first .file after .set reorder, the function's
   own .loc before its .text, one .loc per source point, and a new .file
   only where the file changes. */
int f(int a)
{
    a++;
# 1 "other.h"
    a--;
    return a;
}
