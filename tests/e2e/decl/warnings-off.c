/* Empty declarations, s declared with and without static, a large array and an unprototyped
   function. */
;
static int s;
int s;
int big[10000];
int f();
int;
