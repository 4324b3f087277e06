/* Function definitions in old-style, prototype and pointer-returning forms, which internal ties
   together by calling five of them. */
typedef int tf(void) { return 0; }
int old(a, b) int a; char b; { return a + b; }
int old2(a) register int a; { return a; }
int proto(int a) { return a; }
int noparams() { return 1; }
/* A nonzero n yields the address of proto, and zero yields a null pointer. */
int (*returns_pointer(int n))(int) { return n ? proto : 0; }
static int internal(void) { return proto(2) + old2(1) + old(1, 2) + noparams() + tf(); }
int (*get(void))(void) { return internal; }
