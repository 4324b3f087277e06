int x;#line 7 "a.c"int y = u;#pragma ref xint z = v;
#ident "v"
int w = q;# 20 "b.cint k = r;
