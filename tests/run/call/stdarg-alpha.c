/* Variadic functions through the alpha stdarg.h of tests/include/alpha:
   ints, longs, pointers, promoted floats and doubles in each of the six
   register slots and on the stack, a floating first or last named
   parameter, a va_list handed to the C library's vprintf, and conversions
   between int and double beside six saved floating arguments. */
#include <stdarg.h>
int printf(const char *, ...);
int vprintf(const char *, va_list);

/* Arguments of every kind in every register slot and on the stack. */
void show(const char *kinds, ...) {
    va_list ap;
    va_start(ap, kinds);
    for (; *kinds; kinds++)
        switch (*kinds) {
        case 'i': printf(" i%d", va_arg(ap, int)); break;
        case 'l': printf(" l%ld", va_arg(ap, long)); break;
        case 'p': printf(" p%s", va_arg(ap, char *)); break;
        case 'd': printf(" d%g", va_arg(ap, double)); break;
        }
    va_end(ap);
    printf("\n");
}

/* A floating first parameter lives in the lower half of the save area. */
double sumd(double first, int n, ...) {
    va_list ap;
    double s = first;
    va_start(ap, n);
    while (n-- > 0)
        s += va_arg(ap, double);
    va_end(ap);
    return s;
}

double lastd(int a, double b, ...) {
    va_list ap;
    double s = a + b;
    va_start(ap, b);
    s += va_arg(ap, int);
    s += va_arg(ap, double);
    va_end(ap);
    return s;
}

int say(const char *fmt, ...) {
    va_list ap;
    int n;
    va_start(ap, fmt);
    n = vprintf(fmt, ap);
    va_end(ap);
    return n;
}

/* Conversions between int and double in a variadic function with six
   floating arguments: the conversions' scratch must not be a saved slot. */
double conv(int n, ...) {
    va_list ap;
    double s = 0;
    int i, k = 3;
    va_start(ap, n);
    s = k;
    for (i = 0; i < n; i++) {
        double d = va_arg(ap, double);
        s += (int)d;
        s += (double)i;
    }
    va_end(ap);
    return s;
}

int main(void) {
    float f = 2.5f;
    long big = 100000;
    big *= 100000;
    show("ildpid", 1, 2L, 3.5, "four", 5, 6.25);
    show("dddddddd", 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0);
    show("iiiiiiii", 1, 2, 3, 4, 5, 6, 7, 8);
    show("pdldid", "a", (double)f, big / 3, -1.5, -7, f);
    show("lllllll", -1L, -2L, -3L, -4L, -5L, -6L, -7L);
    printf("%g\n", sumd(0.5, 7, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0));
    printf("%g\n", lastd(1, 2.0, 3, 4.5));
    say("%d %ld %s %g %c %g %d %g|\n", 1, 2L, "three", 4.0, '5', 6.5, 7, 8.25);
    printf("%g\n", conv(6, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5));
    return 0;
}
