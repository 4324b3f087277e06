int a;
# 5 "foo.c
int b $;
