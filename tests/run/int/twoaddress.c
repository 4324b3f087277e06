/* Two-address operations whose result a reader wants in a fixed register
   (a return value in eax, a dividend, a divisor, a shift count) while
   their second operand sits in that very register. */
int printf(const char *, ...);

int rot(int i, int n) { return (i << n) | ((unsigned)i >> (32 - n)); }
int subdiv(int a, int b, int c) { return a - b / c; }
int andmod(int a, int b, int c) { return a & (b % c); }
int xorshift(int a, int b, int n) { return a ^ (b << n); }
int mulcall(int a, int b) { return a * subdiv(b, 7, 2); }
int divsub(int a, int b, int c, int d) { return a / (b - c / d); }
int modsub(int a, int b, int c, int d) { return a % (b - c / d); }
int shiftsub(int a, int b, int c, int d) { return a << (b - c / d); }
unsigned mulu(unsigned a, unsigned b, unsigned c) { return (a - b * c) * (b - a / c); }

int main(void) {
    printf("%x %x\n", rot(0x12345678, 8), rot(-2147483647, 1));
    printf("%d %d\n", subdiv(100, 33, 4), subdiv(-5, 9, -2));
    printf("%d %d\n", andmod(255, 1000, 300), andmod(7, -9, 4));
    printf("%x\n", xorshift(0xff00, 0x0f, 4));
    printf("%d\n", mulcall(3, 50));
    printf("%d %d %d\n", divsub(1000, 20, 30, 4), modsub(1000, 20, 30, 4), shiftsub(3, 9, 14, 3));
    printf("%u\n", mulu(1000, 3, 7));
    return 0;
}
