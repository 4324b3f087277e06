/* Counts g down until it is zero, compares two bytes and multiplies by 10. */
int g;
unsigned char a, b;
int k = 3;
void loop(void) { while (g) g--; }
void cmp(void) { if (a >= b) g = 0; }
int mul(int x) { return 10 * x; }
