# 10 "a.c"
int a $;
# 20
int b $;
#line 30 "b.c"
int c $;
# line 40
int d $;
#  line   50   "a.c"   trailing words
int e $;
