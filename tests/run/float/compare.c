/* Floating comparisons and branches in every form: memory and stack
   operands, float and double, and an unordered operand (a NaN), with which
   only != holds. */
int printf(const char *, ...);

double gd = 1.5;
float gf = 1.5f;

int rel(double a, double b) {
    int r = 0;
    if (a == b) r |= 1;
    if (a != b) r |= 2;
    if (a < b) r |= 4;
    if (a <= b) r |= 8;
    if (a > b) r |= 16;
    if (a >= b) r |= 32;
    return r;
}

int relf(float a, float b) {
    int r = 0;
    if (a == b) r |= 1;
    if (a != b) r |= 2;
    if (a < b) r |= 4;
    if (a <= b) r |= 8;
    if (a > b) r |= 16;
    if (a >= b) r |= 32;
    return r;
}

/* Comparisons as values, and against computed operands on the stack. */
int val(double a, double b) {
    return (a == b) + 2 * (a != b) + 4 * (a < b) + 8 * (a <= b) + 16 * (a > b) + 32 * (a >= b);
}

int stack(double a, double b) {
    int r = 0;
    if (a * 2 == b + 1) r |= 1;
    if (a * 2 < b + 1) r |= 4;
    if (a * 2 >= b + 1) r |= 32;
    if (-a > -b) r |= 16;
    return r;
}

int main(void) {
    double zero = 0.0, nan = zero / zero, inf = 1.0 / zero;
    double ds[] = {1.0, 2.0, -1.0, 1.5};
    int i, j;
    for (i = 0; i < 4; i++)
        for (j = 0; j < 4; j++)
            printf("%g %g: %d %d %d %d\n", ds[i], ds[j], rel(ds[i], ds[j]), relf(ds[i], ds[j]),
                   val(ds[i], ds[j]), stack(ds[i], ds[j]));
    printf("nan: %d %d %d %d %d\n", rel(nan, 1.0), rel(1.0, nan), rel(nan, nan), relf(nan, 0), val(nan, nan));
    printf("inf: %d %d %d\n", rel(inf, 1e308), rel(-inf, inf), rel(inf, inf));
    printf("mem: %d %d %d\n", gd == gf, gd < 2.0, gf > 1.0f);
    {
        int n = 0;
        double x;
        for (x = 0.0; x < 10.0; x += 0.5)
            n++;
        printf("%d\n", n);
        while (!(nan == nan) && n < 100)
            n += 10;
        printf("%d\n", n);
    }
    return 0;
}
