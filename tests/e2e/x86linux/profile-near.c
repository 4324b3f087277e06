/* An empty function: it takes nothing and returns at once. */
void f(void) {}
