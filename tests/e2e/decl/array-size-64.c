/* Array lengths that need 64-bit arithmetic: cut to 32 bits, 0x100000001 would become 1. */
char a[(1L << 62) - 256];
char b[0x100000001L];
char c[0xffffffff00000010UL];
char d[-5L];
char e[1L << 20];
int size_e = sizeof e;
