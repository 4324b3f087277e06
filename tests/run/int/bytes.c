/* Byte and word values live at once: only eax to ebx have byte registers,
   so byte temporaries compete for four registers and spill. */
int printf(const char *, ...);
signed char a[8] = {1, -2, 3, -4, 5, -6, 7, -8};
unsigned char u[8] = {200, 100, 50, 25, 12, 6, 3, 1};
short s[8] = {1000, -2000, 3000, -4000, 5000, -6000, 7000, -8000};
int f(int i) {
    return (a[i] * a[i] + a[i+1] * a[i+1]) * (u[i] + u[i+1] + u[i+2] + u[i+3] + u[i+4])
         + (a[i] + a[i+1] + a[i+2] + a[i+3] + a[i+4] + a[i+5]) * (u[i] - u[i+1])
         + (s[i] * s[i+1] - s[i+2] * s[i]) / (s[i+3] + 1)
         + (a[i] ^ u[i]) + (a[i+1] | u[i+1]) + (a[i+2] & u[i+2]) + (a[i+3] << (u[i+3] & 7));
}
int g(signed char x, unsigned char y, short z) {
    signed char c1 = x + 1, c2 = x * 2, c3 = x - y, c4 = y >> 1, c5 = z, c6 = z >> 8;
    return c1 * c2 + c3 * c4 + c5 * c6 + (c1 ^ c2 ^ c3 ^ c4 ^ c5 ^ c6) + c1 + c2 + c3 + c4 + c5 + c6;
}
int main(void) {
    int i;
    for (i = 0; i < 3; i++) printf("%d ", f(i));
    printf("%d %d\n", g(5, 200, 1234), g(-100, 3, -32000));
    return 0;
}
