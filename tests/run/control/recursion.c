/* Recursion: simple, mutual, deep, with many arguments and with results
   combined around the recursive calls. */
int printf(const char *, ...);

int fib(int n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }

/* Both arguments must be non-negative, since only 0 stops the recursion. */
int ack(int m, int n) {
    if (m == 0)
        return n + 1;
    if (n == 0)
        return ack(m - 1, 1);
    return ack(m - 1, ack(m, n - 1));
}

/* Declared ahead because the two functions call each other. */
int is_even(unsigned n);
int is_odd(unsigned n) { return n == 0 ? 0 : is_even(n - 1); }
int is_even(unsigned n) { return n == 0 ? 1 : is_odd(n - 1); }

int moves;
void hanoi(int n, int from, int to, int via) {
    if (n == 0)
        return;
    hanoi(n - 1, from, via, to);
    /* Each level counts one move between two calls of size n - 1, giving 2^n - 1, or 4095 for n =
       12. */
    moves++;
    hanoi(n - 1, via, to, from);
}

int depth(int n) { return n == 0 ? 0 : 1 + depth(n - 1); }

int gcd(int a, int b) { return b == 0 ? a : gcd(b, a % b); }

double power(double x, int n) {
    double h;
    if (n == 0)
        return 1;
    /* Halving n keeps the depth logarithmic: 7 goes to 3, 1, 0. n must not be negative. */
    h = power(x, n / 2);
    return n % 2 ? h * h * x : h * h;
}

int sum6(int a, int b, int c, int d, int e, int f) {
    /* Every argument uses the old a, so f gains 50 + 49 + ... + 1 = 1275 before a reaches 0. */
    return a == 0 ? b + c + d + e + f : sum6(a - 1, b + 1, c * 2 % 1000, d - 1, e ^ a, f + a);
}

int perms(int *a, int n, int k) {
    int i, t, c = 0;
    if (k == n) {
        for (i = 0; i + 1 < n; i++)
            if (a[i] > a[i + 1])
                return 0;
        return 1;
    }
    for (i = k; i < n; i++) {
        t = a[k]; a[k] = a[i]; a[i] = t;
        /* Adds one for each swap step on top of the sorted arrangements found below it. Six
           distinct values give 1956 steps and one sorted order, 1957 in all. */
        c += perms(a, n, k + 1) + 1;
        /* Undoing the swap restores the order that the next i starts from. */
        t = a[k]; a[k] = a[i]; a[i] = t;
    }
    return c;
}

int main(void) {
    int a[6] = {3, 1, 4, 5, 9, 2};
    printf("%d %d %d\n", fib(20), fib(1), fib(0));
    printf("%d %d\n", ack(2, 3), ack(3, 4));
    printf("%d %d %d\n", is_even(1000), is_odd(777), is_even(77));
    hanoi(12, 1, 3, 2);
    printf("%d\n", moves);
    printf("%d\n", depth(100000));
    printf("%d %d\n", gcd(1071, 462), gcd(17, 5));
    printf("%.3f %.3f\n", power(2.0, 30), power(1.5, 7));
    printf("%d\n", sum6(50, 0, 7, 1000, 12345, 0));
    printf("%d\n", perms(a, 6, 0));
    return 0;
}
