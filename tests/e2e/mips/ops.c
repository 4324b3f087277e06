/* Operand forms: a zero stored from $0, a field at offset 8 folded into
   the load, shift counts as immediates up to 31 only, conversions of a
   double (trunc.w.d) and a float (trunc.w.s) to int, widening of chars
   and shorts in registers, and floating compares. */
struct t { int a, b, c; };
int x;
int ops(struct t *p, int i, double d, float f, char *cp) {
    x = 0;
    x = p->c;
    x = i << 3;
    x = i << 32;
    x = (int)d;
    x = (int)f;
    x = (signed char)i + (unsigned short)i;
    x = *cp;
    if (d < f) x = 1;
    if (d >= 2.0) x = 2;
    return i != 0;
}
