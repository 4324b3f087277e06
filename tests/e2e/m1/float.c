/* Floating arithmetic, a comparison, and conversions between floating and integer types. */
double dadd(double a, double b) { return a + b; }

float f1, f2, f3;
void fm(void) { f1 = f2 * f3; }

double i2d(int i) { return i; }
/* Conversion truncates toward zero: 2.9 gives 2 and -2.9 gives -2. */
int d2i(double d) { return d; }
long d2l(double d) { return d; }

int flt(double a, double b)
{
    if (a < b)
        return 1;
    return 0;
}

double half(double x) { return x * 0.5; }

float gf;
int f2i(void) { return gf; }
