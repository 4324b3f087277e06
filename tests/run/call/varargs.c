/* Variadic functions with the i386 argument layout: every argument takes
   a multiple of 4 bytes above the last named one.  A small formatter,
   sums of ints and doubles, structures among the arguments, and a va_list
   handed on to the C library's vprintf. */
int printf(const char *, ...);
int vprintf(const char *, char *);
int putchar(int);

typedef char *va_list;
/* Rounds up to a multiple of 4: 1 becomes 4, 4 stays 4 and 5 becomes 8. */
#define va_round(n) (((n) + 3) & ~3)
#define va_start(ap, last) ((ap) = (char *)&(last) + va_round(sizeof(last)))
/* ap moves past the argument first, and the subtraction leads back to its start. The type must be
   the promoted one, such as int for a char. */
#define va_arg(ap, type) (*(type *)(((ap) += va_round(sizeof(type))) - va_round(sizeof(type))))
#define va_end(ap) ((void)0)

int sumints(int n, ...) {
    va_list ap;
    int s = 0;
    va_start(ap, n);
    /* With n = 0 the loop reads no argument at all. */
    while (n-- > 0)
        s += va_arg(ap, int);
    va_end(ap);
    return s;
}

double sumdoubles(const char *kinds, ...) {
    va_list ap;
    double s = 0;
    va_start(ap, kinds);
    /* The letters must match the arguments: 'd' consumes an 8-byte double and any other letter a
       4-byte int, so a mismatch would misplace every later read. */
    for (; *kinds; kinds++)
        if (*kinds == 'd')
            s += va_arg(ap, double);
        else
            s += va_arg(ap, int);
    va_end(ap);
    return s;
}

/* Two shorts and a char pad to 6 bytes, so each one takes an 8-byte slot. */
struct Pt { short x, y; char tag; };

int pts(int n, ...) {
    va_list ap;
    int s = 0;
    va_start(ap, n);
    while (n-- > 0) {
        struct Pt p = va_arg(ap, struct Pt);
        /* For a, b, a the terms are 7, 1 and 7, so s goes 7, 71, 717. */
        s = s * 10 + p.x * p.y + p.tag;
    }
    return s;
}

void emit(unsigned u, int base) {
    /* Recursing before printing puts the higher digits out first; the digit string limits base to
       16. */
    if (u >= (unsigned)base)
        emit(u / base, base);
    putchar("0123456789abcdef"[u % base]);
}

void fmt(const char *f, ...) {
    va_list ap;
    va_start(ap, f);
    for (; *f; f++) {
        if (*f != '%') {
            putchar(*f);
            continue;
        }
        switch (*++f) {
        case 'd': {
            int i = va_arg(ap, int);
            if (i < 0) {
                putchar('-');
                /* Unsigned subtraction gives the magnitude even for the smallest int, 2147483648,
                   where negating i itself would overflow. */
                emit(0u - (unsigned)i, 10);
            } else
                emit(i, 10);
            break;
        }
        case 'x': emit(va_arg(ap, unsigned), 16); break;
        case 'c': putchar(va_arg(ap, int)); break;
        case 's': {
            const char *s = va_arg(ap, const char *);
            while (*s)
                putchar(*s++);
            break;
        }
        /* This prints the second % of %%; an unknown letter prints itself and consumes no
           argument. */
        default: putchar(*f);
        }
    }
    va_end(ap);
}

void logf2(const char *f, ...) {
    va_list ap;
    va_start(ap, f);
    vprintf(f, ap);
    va_end(ap);
}

int main(void) {
    struct Pt a = {2, 3, 1}, b = {-1, 4, 5};
    printf("%d %d %d\n", sumints(0), sumints(3, 1, 2, 3), sumints(6, 10, -20, 30, -40, 50, -60));
    printf("%.3f\n", sumdoubles("didid", 1.5, 2, 2.25, 3, 0.125));
    printf("%d\n", pts(3, a, b, a));
    fmt("%d %d %x %c%c %s|%%\n", 42, -2147483647 - 1, 0xbeef, 'o', 'k', "str");
    logf2("%s %d %.2f %c\n", "vprintf", 7, 3.14159, '!');
    return 0;
}
