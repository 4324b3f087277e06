/* Old-style definitions take float parameters that arrive as doubles:
   each is converted before use, whether the function calls or not, and
   whether the parameter comes first, second or after an int. */
int printf(const char *, ...);

float first(x) float x; { return x + 1.0f; }
float second(a, x) float a, x; { return a * x; }
float afterint(n, x) int n; float x; { return n + x; }
float calls(x) float x; { printf("calls %g\n", x); return x; }

int main(void) {
    float (*f)() = first;
    printf("%g %g %g %g\n", first(2.5), second(1.5, 4.0), afterint(3, 0.25), calls(0.5));
    printf("%g\n", f(1.0));
    return 0;
}
