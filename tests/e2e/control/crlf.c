int a;
int b;

int c $;
# 10 "x.c"
int d $;
#
int e /* comment
 */ $;
char f[] = "a"
  "b";
int g $;
