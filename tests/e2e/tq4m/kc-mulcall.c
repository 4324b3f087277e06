/* Multiplies by the constant 10; go loops forever without a condition. */
int mul(int x) { return 10 * x; }
void go(void) { for (;;) ; }
