/* Calls functions returning nothing, integers, pointers, floating values and structures, sometimes
   keeping the result in a global and sometimes dropping it. fp starts out null and must be set
   before calls runs. */
struct s6 { char c[6]; };
struct s8 { int a, b; };
void v(void);
int iv(int, int);
char *pv(char *);
double dv(double, float);
float fv(void);
struct s8 sv(int);
int printf(const char *, ...);
int (*fp)(int, int);
struct s6 six;
struct s8 eight;
int r;
double d;
void calls(void) {
	v();
	r = iv(1, r);
	iv(2, 3);
	pv("x");
	d = dv(d, 2.5f);
	dv(1.0, 0.5f);
	d = fv();
	fv();
	r = fp(4, 5);
	r = (*fp)(r, 6);
	eight = sv(7);
}
void blocks(struct s6 a) {
	six = a;
	blocks(six);
}
int reti(int k) { return k + 1; }
char *retp(char *p) { return p; }
double retd(void) { return d; }
float retf(void) { return 1.0f; }
double again(void) { return retd(); }
struct s8 rets(void) { return eight; }
/* A nonzero k returns early, so the store can only set r to zero. */
void retv(int k) { if (k) return; r = k; }
int vararg(void) { return printf("%d %f\n", r, d); }
