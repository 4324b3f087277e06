/* The function of pic-frame.c without position-independent code: no $gp
   lines, no $25 slot, and a leaf function without a frame. */
int g(int *);
int f(int a, int b) { int x; x = a + b; g(&x); return x; }
int leaf(int a) { return a; }
