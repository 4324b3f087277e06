/*
 * Stores alternate between files: main.c 4 and 5, inc.h 7, main.c 8 twice, inc.h 7 again.
 */
# 1 "main.c"
int g;
void f(void)
{
    g = 1;
    g = 2;
# 7 "inc.h"
    g = 3;
# 8 "main.c"
    g = 4; g = 5;
# 7 "inc.h"
    g = 6;
}
