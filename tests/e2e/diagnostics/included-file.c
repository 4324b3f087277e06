# 1 "a.c"
int x;
# 1 "inc.h"
$
# 3 "a.c"
$
