/* Compares unsigned values with 40000, above the 16-bit signed maximum, on either side of the
   operator. */
int lt(unsigned a) { if (a < 40000u) return 1; return 0; }
int ge(unsigned a) { if (a >= 40000u) return 2; return 3; }
int swapped(unsigned a) { if (40000u > a) return 4; return 5; }
int sgn(int a) { if (a >= 1000) return 6; return 7; }
/* Calls lt only when a is at least 40000, so that call returns 0. */
int calls(unsigned a) { if (a >= 40000u) return lt(a); return 8; }
