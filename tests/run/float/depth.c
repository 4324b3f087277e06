/* Eight values on the x87 stack at once, its full depth, in sums and
   products nested to the right, where every left operand waits. */
int printf(const char *, ...);

double a = 1, b = 2, c = 3, d = 4, e = 5, f = 6, g = 7, h = 8, i = 9;
float fa = 0.5f, fb = 1.5f;

double eight(void) { return a + (b * (c - (d / (e + (f * (g - (h + i))))))); }
float eightf(void) { return fa * (fb + (fa - (fb * (fa + (fb - (fa * (fb + fa))))))); }

int main(void) {
    int k;
    double s = 0;
    for (k = 0; k < 100; k++)
        s += eight() + eightf();
    printf("%.6f %.6f %.6f\n", eight(), (double)eightf(), s);
    return 0;
}
