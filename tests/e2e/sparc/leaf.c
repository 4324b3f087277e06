/* A leaf: register parameters, no calls, no frame; its %i registers are
   written as %o registers and it returns with retl. */
int leaf(int a, int b) { return (a + b) ^ a; }
