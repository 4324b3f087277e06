/* Data directives: every integer as its low bits in hexadecimal, floats
   as their single-precision bits, doubles high word first on this
   big-endian target (data-little.args swaps them, and drops PIC), strings
   byte by byte, addresses by name. */
int i = -1;
char c = -1;
unsigned char uc = 255;
short s = -2;
unsigned u = 0x80000000;
float f = 1.5;
double d = 1.0;
double dd[2] = {-2.5, 0.1};
char str[] = "a\n";
int *ip = &i + 2;
char *cp = &str[-1];
void (*fp)(void);
int main(void) { return 0; }
void (*fp2)(void) = (void (*)(void))main;
