int a;
#pragma
int b $;
#pragma ref
int c $;
#pragma ref a b
int d $;
  #  pragma ref a "string" 'c' /* comment */ $ x
int e $;
#pragma
