/* Compares unsigned values with zero; u >= 0 always holds and u < 0 never does. */
int f(unsigned u) { return u >= 0; }
int g(unsigned u) { return 0 > u; }
int h(unsigned u) { return u > 0; }
int i(unsigned u) { return 0 <= u; }
int j(unsigned u) { return u < 0; }
int k(unsigned u) { return 0 < u && u <= 0; }
