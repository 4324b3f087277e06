/* Compares values with constants and returns a different number for each outcome. */
unsigned char c;
int lt(unsigned long a) { if (a < 40000u) return 1; return 0; }
int ge(unsigned long a) { if (a >= 40000u) return 2; return 3; }
int swapped(unsigned long a) { if (40000u > a) return 4; return 5; }
int sgn(long a) { if (a >= 1000) return 6; return 7; }
/* An 8-bit c promotes to at most 255, so the test holds for every value and the result is 8. */
int byte(void) { if (c < 40000u) return 8; return 9; }
int calls(unsigned long a) { if (a >= 40000u) return lt(a); return 10; }
