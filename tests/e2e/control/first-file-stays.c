# 1 "first.c"
# 1 "second.c"
# 1 "third.c"
int a $;
# 5 ""
int b $;
