/* Function pointers: in tables, in structures, in registers and memory,
   passed to the C library's qsort, returned from functions and called
   with every kind of result. */
int printf(const char *, ...);
/* The size parameters are plain unsigned, which agrees with size_t only on targets where that is
   unsigned int. */
void qsort(void *, unsigned, unsigned, int (*)(const void *, const void *));

int add(int a, int b) { return a + b; }
int sub(int a, int b) { return a - b; }
int mul(int a, int b) { return a * b; }
int dvd(int a, int b) { return a / b; }

/* The order must match names and table, because main indexes all three with the same k. */
int (*ops[])(int, int) = {add, sub, mul, dvd};
const char *names = "+-*/";

struct Op { char sym; int (*fn)(int, int); };
struct Op table[] = {{'+', add}, {'-', sub}, {'*', mul}, {'/', dvd}};

/* The sign of the difference gives the order, so the difference must fit in an int; here the
   values are 0 to 9. */
int cmpint(const void *a, const void *b) { return *(const int *)a - *(const int *)b; }
int cmprev(const void *a, const void *b) { return *(const int *)b - *(const int *)a; }

/* The mask wraps k onto the four entries, so pick(4) is add again. */
int (*pick(int k))(int, int) { return ops[k & 3]; }

double half(double x) { return x / 2; }
double (*dfn)(double) = half;
void hello(int n) { printf("hello %d\n", n); }
char next(char c) { return c + 1; }

int apply(int (*f)(int, int), int a, int b) { return f(a, b); }

int main(void) {
    int k, a[10] = {5, 3, 9, 1, 7, 2, 8, 6, 4, 0};
    int (*f)(int, int);
    void (*h)(int) = hello;
    char (*nc)(char) = next;
    for (k = 0; k < 4; k++)
        printf("%c %d %d %d\n", names[k], ops[k](20, 4), (*table[k].fn)(7, 2), apply(ops[k], 100, 10));
    for (k = 0; k < 8; k++) {
        f = pick(k);
        /* For k = 3 this is dvd(3, 3) + add(3, 2) = 1 + 5 = 6. */
        printf("%d ", f(k, 3) + pick(k + 1)(k, 2));
    }
    printf("\n");
    qsort(a, 10, sizeof a[0], cmpint);
    for (k = 0; k < 10; k++)
        printf("%d", a[k]);
    printf("\n");
    qsort(a, 10, sizeof(int), cmprev);
    for (k = 0; k < 10; k++)
        printf("%d", a[k]);
    printf("\n");
    printf("%.2f %c\n", dfn(5.0) + (*dfn)(1.0), nc('A'));
    h(3);
    (*h)(4);
    /* f still holds the last pick, pick(7), which is dvd, so this prints 1. */
    printf("%d\n", f == mul || f == dvd);
    return 0;
}
