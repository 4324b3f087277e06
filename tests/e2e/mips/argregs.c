/* Where the first two arguments travel: each callee calls, so it stores
   the registers its parameters arrived in to their slots, and the caller
   shows the same registers being loaded. */
void h(void);
double dd(double a, double b) { h(); return a + b; }
double id(int a, double b) { h(); return a + b; }
double di(double a, int b) { h(); return a + b; }
float ff(float a, float b) { h(); return a + b; }
float fi(int a, float b) { h(); return a + b; }
void calls(int i, double d, float f) {
    dd(d, d);
    id(i, d);
    di(d, i);
    ff(f, f);
    fi(i, f);
}
