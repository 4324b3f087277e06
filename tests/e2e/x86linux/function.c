/* f stores a + c in g and returns c by way of a local array; d is ignored. */
int g;
int f(int a, char c, double d) {
    int x;
    char y[3];
    x = a + c;
    y[0] = c;
    g = x;
    return y[0];
}
static void empty(void) {}
