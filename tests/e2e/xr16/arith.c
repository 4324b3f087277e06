/* Performs one operation per function on int, long and unsigned operands that arrive as
   parameters, then returns the result. Others widen, narrow or load through pointers to smaller
   types; lsub converts its int operand to long before subtracting. */
int add(int p, int q) { return p + q; }
int subc(int p) { return p - 5; }
int and2(int p, int q) { return p & q; }
int shl(int p) { return p << 3; }
unsigned shr(unsigned p) { return p >> 2; }
int sar(int p, int q) { return p >> q; }
int neg(int p) { return -p; }
int com(int p) { return ~p; }
int mul2(int p, int q) { return p * q; }
int div2(int p, int q) { return p / q; }
long ladd(long p, long q) { return p + q; }
long lsub(int p, long q) { return p - q; }
long land(long p) { return p & 255; }
long lshl(long p) { return p << 2; }
unsigned long lshr(unsigned long p, int n) { return p >> n; }
long lmul(long p, long q) { return p * q; }
long widen(int p) { return p; }
int narrow(long p) { return p; }
long lzero(void) { return 0; }
long wl(short *p) { return *p; }
int wc(signed char *p) { return *p; }
unsigned wu(unsigned char *p) { return *p; }
