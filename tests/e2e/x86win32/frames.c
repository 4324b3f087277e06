/* Functions with no locals, char arrays of 4092 and 4093 bytes, or separate locals in sibling
   blocks; params just returns last. */
void none(void) { }
int params(char c, short s, int i, double d, int last) { return last; }
void small(void) { char a[4092]; a[0] = 1; }
void probe(void) { char a[4093]; a[0] = 2; }
void blocks(void) {
	{ char x, y; x = 1; y = 2; }
	{ int i; double d; i = 3; d = 4.0; }
}
