# 1 "main.c"
int a;
# 1 "inc.h"
int b $;
# 3 "main.c"
int c $;
