/* Values live across calls: enough of them that some are held in %o1-%o5
   on SPARC, which a callee's register window overwrites.  Calls in an
   expression are made first and their results kept until the expression
   is evaluated. */
int printf(const char *, ...);

/* Uses registers of its own (its %i registers are its caller's %o ones). */
int id(int x) {
    int a = x * 3, b = x * 5, c = x * 7, d = x * 11, e = x * 13;
    printf("");
    return (a + b + c + d + e) / 39;
}

int calls(void) {
    return id(1) * (id(2) + (id(3) * (id(4) + (id(5) * (id(6) + (id(7) * (id(8) + (id(9) * (id(10) + (id(11) * (id(12) + (id(13) * (id(14) + (id(15) * (id(16) + (id(17) * (id(18))))))))))))))))));
}

int main(void) {
    int i;
    for (i = 0; i < 2; i++)
        printf("%d\n", calls());
    return 0;
}
