/* Applies integer operations to globals of several widths, mostly one operation per statement,
   covering arithmetic, shifts, multiplication, division, conversion, indexing and narrowing. Most
   results land in a or ua, which later statements may read again. */
int a, b, v[10];
unsigned ua, ub;
signed char sc;
unsigned char uc;
short ss;
unsigned short us;

void arith(void) {
	a = b + 5;
	a = b - a;
	a = b & 12;
	a = b | a;
	a = b ^ 3;
	a = ~b;
	a = -b;
	ua = ub + ua;
}
void shifts(void) {
	a = b << 3;
	a = b >> 31;
	ua = ub >> 2;
	ua = ub << 1;
	a = b << a;
	a = b >> 32;
	ua = ub >> ua;
}
void muldiv(void) {
	a = b * a;
	a = 7 * b;
	a = b * 7;
	ua = ub * ua;
	ua = ub * 10;
	a = b / a;
	a = b % a;
	ua = ub / ua;
	ua = ub % ua;
}
void conv(void) {
	a = sc;
	a = uc;
	a = ss;
	a = us;
	sc = a;
	us = a;
	a = sc + ss;
}
void index(int i) {
	a = v[i];
	v[i + 2] = 1;
	a = v[i << 4];
}
void narrow(void) {
	a = (signed char)(a + 1);
	ua = (unsigned short)(a + 2);
	a = (short)b;
}
