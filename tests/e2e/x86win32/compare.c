/* Compares integer and floating globals; each test that holds writes its number to t, so the last
   match wins. */
int a, b;
unsigned u, w;
double x, y;
float f, e;
int t;
/* With every global zero the last test, 1 > 0, holds and t ends at 8. */
void ints(void) {
	if (a == 3) t = 1;
	if (a < b) t = 2;
	if (a >= 0) t = 3;
	if (u == 4) t = 4;
	if (u != w) t = 5;
	if (u > 5) t = 6;
	if (u <= w) t = 7;
	if (a + 1 > b) t = 8;
}
/* A NaN fails every comparison except !=, so if all four operands are NaN, t ends at 2. */
void flts(void) {
	if (x == y) t = 1;
	if (x != y) t = 2;
	if (x < y) t = 3;
	if (x > y + 1.0) t = 4;
	if (f >= e) t = 5;
	if (f <= e) t = 6;
	if (x * y == x + y) t = 7;
	if (f < e) t = 8;
	if (f > e) t = 9;
}
