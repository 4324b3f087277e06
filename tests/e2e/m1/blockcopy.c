/* Copies a 10-byte structure through a pointer and by way of a local. */
struct B { char x[10]; };
struct B ga, gb;
void bc(struct B *p) { *p = gb; }
void bl(void) { struct B l; l = ga; gb = l; }
