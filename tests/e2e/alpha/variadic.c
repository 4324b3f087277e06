/* Variadic definitions with integer and floating named parameters, beside an old-style one and the
   non-variadic nv. */
int fi(int a, ...) { return a; }
double fd(double x, ...) { return x; }
double conv(int n, ...) { return n; }
int va_alist;
int old(va_alist) int va_alist; { return 0; }
/* Same body as nv apart from the ellipsis: n = 3 gives 6 + 4 = 10 in both. */
double cv(int n, ...) { int i = n * 2; return i + (int)(n * 1.5); }
double nv(int n) { int i = n * 2; return i + (int)(n * 1.5); }
