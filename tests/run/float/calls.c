/* Floating values through calls: arguments of both sizes, results on the
   x87 stack, results returned again, and results that nobody uses, which
   must leave the x87 stack as deep as before (eight leaked values would
   turn every later result into a NaN). */
int printf(const char *, ...);

int calls;

double twice(double x) { calls++; return 2 * x; }
float half(float x) { calls++; return x / 2; }
double again(double x) { return twice(x); }
float againf(float x) { return half(x); }
double mix(float a, double b, int c, float d) { return a * b + c - d; }
double sum3(double a, double b, double c) { return a + b + c; }

struct P { double x, y; };
double dot(struct P a, struct P b) { return a.x * b.x + a.y * b.y; }

double (*fp)(double) = twice;

int main(void) {
    int k;
    double d = 0;
    for (k = 0; k < 20; k++) {
        twice(k);
        half(k);
        (*fp)(k);
    }
    printf("%d %.3f\n", calls, d + 1.25);
    printf("%.3f %.3f %.3f %.3f\n", twice(1.5), half(3.0f), again(-2.25), againf(7.0f));
    printf("%.3f\n", mix(1.5f, 2.0, 3, 0.25f));
    printf("%.3f\n", sum3(twice(1), half(8), twice(half(3))));
    printf("%.3f\n", twice(1) * half(4) - again(2) / againf(8));
    {
        struct P a = {1.5, 2.0}, b = {4.0, -0.5};
        printf("%.3f\n", dot(a, b));
    }
    for (k = 0; k < 12; k++)
        d = d + twice(k) - half(k);
    printf("%.3f %d\n", d, calls);
    return 0;
}
