/* With -p every function calls the C library's mcount on entry, and the
   program, linked with -pg, runs as it does without. */
int printf(const char *, ...);

int fib(int n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }
double scale(double x, int k) { return k ? scale(x * 1.5, k - 1) : x; }

int main(void) {
    printf("%d %.4f\n", fib(22), scale(1.0, 10));
    return 0;
}
