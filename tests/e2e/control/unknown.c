/* Control lines that set no position stand between ordinary declarations. */
int a;
#define X 1
int b;
#include <stdio.h>
#
#line x
#lineup
#pragma whatever $
#pragmatic
#ident "x"
int c $;
