/* Calls functions with integer, floating and structure arguments or results, directly and through
   pointers. */
int fi(int);
long fl(long);
float ff(double);
double fd(double);
struct S { int a, b, c; };
struct S fs(int);
void fv(char, struct S);

int ci(int x) { return fi(x) + 1; }
long cl(long x) { return fl(x); }
double cd(double x) { return fd(x); }
float cf(double x) { return ff(x); }
struct S cs(int x) { return fs(x); }
/* The whole structure result is copied to t before b is read. */
int use(int x) { struct S t; t = fs(x); return t.b; }
void cv(struct S s) { fv('x', s); }
int ind(int (*p)(int)) { return p(3); }
double indd(double (*p)(void)) { return p(); }
/* All four results are discarded, leaving just the calls' side effects. */
void unused(void) { fi(1); fl(2); ff(3.0); fd(4.0); }
