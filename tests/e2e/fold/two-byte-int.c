/* Initializers around 32767, the largest 16-bit int; 32766 + 1 just fits. */
int a = 32767 + 1;
int b = 40000;
unsigned c = 65536;
int d = 32766 + 1;
int e = 128 * 256;
