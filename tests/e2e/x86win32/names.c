/* Assigns constants to an unsigned and a pointer; each function keeps its own static counter,
   separate from the other's. */
unsigned u;
char *p;
void names(void) {
	extern int inner;
	static int counter;
	u = 0xffffffff;
	u = 0x8000;
	u = 100;
	p = (char *)0x1234;
	p = 0;
	counter = inner - 2147483647 - 1;
}
int (*fp)(void) = 0;
void other(void) {
	static int counter = 1;
	counter++;
	fp = (int (*)(void))other;
	fp = (int (*)(void))names;
}
