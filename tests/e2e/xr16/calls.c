/* Makes calls with constant arguments, through a pointer parameter and through a constant address. */
int f3(int, int, int);
int f4(int, int, long, int);
void v0(void);
int c1(void) { return f3(1, 2, 3); }
int c2(void) { return f4(7, 0, 5L, 9); }
int c3(int (*fp)(void)) { return fp(); }
void c4(void) { v0(); }
void c5(void) { ((void (*)(void))0x1234)(); }
