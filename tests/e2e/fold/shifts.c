/* Shifts by constant counts at, below and beyond the operand width. */
int f(int x) { return x << 32; }
int g(int x) { return x << -1; }
unsigned h(unsigned x) { return x >> 32; }
int i(int x) { return x >> 31 << 0; }
int j = -8 >> 1;
/* Shifts group to the left: 1 << 31 gives 0x80000000. */
unsigned k = 0xffffffff >> 31 << 31;
