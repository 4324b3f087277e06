/* Comparisons against constants, small stores, an unsigned add and constant shifts, with every
   operand a global. */
int x, i, n;
unsigned u;
void compares(void) {
    if (x < 63) n = 1;
    if (x < 100) n = 2;
    i = 0;
    i = 1;
    u = u + u;
    n = x << 5;
    n = x << 64;
}
