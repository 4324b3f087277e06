/* Floating arithmetic on the x87 stack: float and double operands in
   memory and on the stack, integer memory operands of 2 and 4 bytes,
   negation, and expressions deep enough to stack several values. */
int printf(const char *, ...);

double gd = 2.5;
float gf = 1.25f;
int gi = 7;
short gs = -3;

double poly(double x) { return ((2.0 * x - 3.0) * x + 4.0) * x - 5.0; }

int main(void) {
    double a = 10.0, b = 4.0, c;
    float f = 3.0f, g = 0.5f, h;
    int i = 3;
    short s = 12;
    printf("%.6f %.6f %.6f %.6f\n", a + b, a - b, a * b, a / b);
    printf("%.6f %.6f %.6f %.6f\n", b - a, b / a, -a, -(a - b));
    printf("%.6f %.6f %.6f %.6f\n", f + g, f - g, f * g, f / g);
    printf("%.6f %.6f %.6f\n", a + f, a - f, f / a);
    printf("%.6f %.6f %.6f %.6f\n", a + i, a - i, a * i, a / i);
    printf("%.6f %.6f %.6f %.6f\n", i + a, i - a, i * a, i / a);
    printf("%.6f %.6f %.6f %.6f\n", a + s, a - s, s - a, s / a);
    printf("%.6f %.6f %.6f %.6f\n", gd * gi, gi / gd, gd - gs, gs * gf);
    printf("%.6f %.6f\n", (a + b) * (a - b), (a * b + f * g) / (a - f * g));
    printf("%.6f\n", ((a + 1) * (b + 2) - (a + 3) * (b + 4)) / ((a + 5) * (b + 6) + (a + 7)));
    printf("%.6f %.6f %.6f\n", poly(0.0), poly(1.5), poly(-2.25));
    c = a;
    c += b;
    c *= 1.5;
    c -= gd;
    c /= 3;
    h = f;
    h *= g;
    h += 10;
    printf("%.6f %.6f\n", c, h);
    /* Rounding of float results stored and used again. */
    h = 1.0f / 3.0f;
    c = h;
    printf("%.9f %.9f\n", c, (double)(h * 3.0f));
    f = 16777216.0f;
    f = f + 1.0f;
    printf("%.1f\n", f);
    /* Many values on the stack at once. */
    {
        double v1 = 1, v2 = 2, v3 = 3, v4 = 4, v5 = 5, v6 = 6, v7 = 7;
        printf("%.6f\n", v1 + (v2 * (v3 - (v4 / (v5 + (v6 * v7))))));
        printf("%.6f\n", (v1 + v2) * (v3 + v4) - (v5 + v6) / (v7 + v1));
    }
    return 0;
}
