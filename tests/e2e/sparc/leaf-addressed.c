/* A parameter whose address is taken lives in its frame slot, so the
   function is no leaf. */
int *keep;
int leaf(int a, int b) { keep = &b; return (a + b) ^ a; }
