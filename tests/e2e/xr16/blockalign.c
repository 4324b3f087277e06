/* Copies whole structures between globals, with a different size or alignment each time. */
struct C { char c[3]; } c1, c2;
struct D { char c[20]; } d1, d2;
struct L { long x; int y; } l1, l2;
void cc(void) { c1 = c2; }
void cd(void) { d1 = d2; }
void cl(void) { l1 = l2; }
