/* Object sizes on both sides of 32767 bytes: fits takes 32764 with 4-byte ints, edge takes 32768. */
int big[10000];
int fits[8191];
char edge[32768];
struct wide { char a[20000]; char b[20000]; } w;
int f(void);
