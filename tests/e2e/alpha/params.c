/* Parameters used directly in a leaf function or kept across a call to g. In st, w[0] is the fifth
   argument word and w[3] the eighth, on either side of the six registers. */
struct s4 { long w[4]; };
int g(void);
double leaf(long a, double b) { return a + b; }
double calls(long a, double b) { g(); return a + b; }
float fl(float f) { g(); return f; }
long st(long a, long b, long c, long d, struct s4 s) { g(); return s.w[0] + s.w[3]; }
int dv(int a, int b) { char c[2]; c[0] = a; return a / b + c[0]; }
