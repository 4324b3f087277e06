/* Applies one operator per function to globals of several integer types; f8 emits an instruction
   instead. */
int i, j;
unsigned u;
long l, m;
unsigned char c;
void f1(void) { i = j * 10; }
void f2(void) { i = i / j; }
void f3(void) { l = l + m; }
void f4(void) { l = l / 2; }
void f5(void) { u = u >> 3; }
void f6(void) { if (i < j) i = 0; }
void f7(void) { if (c == 7) u = 1; }
void f8(void) { asm("\tnop"); }
