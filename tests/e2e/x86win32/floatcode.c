/* Does arithmetic and conversions among double, float and int globals, with later statements
   reading values stored by earlier ones. */
double x, y, z;
float f, g;
int i;
void arith(void) {
	z = x + y;
	z = x - y;
	z = x * y;
	z = x / y;
	z = (x + y) - (x * y);
	z = (x + y) / (x * y);
	z = -x;
	f = f + g;
}
void conv(void) {
	f = x;
	z = f;
	f = (float)x + g;
	z = x + f;
	z = i;
	f = i;
	/* Conversion to int drops the fraction, so 2.9 becomes 2; the value must fit in an int. */
	i = x;
	i = f;
	i = i + (int)x;
}
void stack(void) {
	z = (x + y) / (y - x);
}
void stack2(void) {
	z = x - (y + z) * (double)f;
}
