/* Frames below, at and well above one page: the larger ones are lowered
   through the stack probe, and every byte of them stays usable, also
   across recursion and calls that take arguments from the frame. */
int printf(const char *, ...);

int below(int k) {
    char a[4092];
    int i;
    for (i = 0; i < 4092; i++)
        a[i] = (char)(i + k);
    return a[0] + a[4091];
}

int page(int k) {
    char a[4096];
    a[0] = (char)k;
    a[4095] = (char)(k + 1);
    return a[0] + a[4095];
}

int deep(int n) {
    int big[5000];
    int i, s = 0;
    for (i = 0; i < 5000; i++)
        big[i] = i + n;
    if (n > 0)
        s = deep(n - 1);
    for (i = 0; i < 5000; i += 999)
        s += big[i];
    return s;
}

double mixed(double x) {
    double v[1000];
    int i;
    v[0] = x;
    for (i = 1; i < 1000; i++)
        v[i] = v[i - 1] + 0.5;
    return v[999];
}

int main(void) {
    printf("%d %d\n", below(1), page(7));
    printf("%d\n", deep(3));
    printf("%.1f\n", mixed(1.0));
    return 0;
}
