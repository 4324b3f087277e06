/* Exercises one integer operation per function: arithmetic, bitwise operators, shifts, char
   conversions and pointer offsets, with operands taken from parameters. */
int add(int a, int b) { return a + b; }
int sub(int a, int b) { return a - b; }
unsigned and(unsigned a, unsigned b) { return a & b; }
int or(int a) { return a | 0x70; }
unsigned xor(unsigned a, unsigned b) { return a ^ b; }
int mul(int a, int b) { return a * b; }
unsigned divu(unsigned a, unsigned b) { return a / b; }
int mod(int a, int b) { return a % b; }
int shl1(int a) { return a << 1; }
unsigned shr2(unsigned a) { return a >> 2; }
int shl5(int a) { return a << 5; }
int shrv(int a, int n) { return a >> n; }
int neg(int a) { return -a; }
unsigned com(unsigned a) { return ~a; }
/* The operands are promoted and added as int, then the sum is converted back to char. */
char cadd(char a, char b) { return a + b; }
int widen(unsigned char c) { return c; }
char *cp(char *p, int i) { return p + i; }
int *ip(int *p, int i) { return p + i; }
/* The offset is scaled by the element size, so it spans four ints. */
int *ip4(int *p) { return p + 4; }
