/* The target of an assignment whose value is a condition inside another
   condition: its address is made before the inner condition, whose second
   operand runs on one path only, so that operand must not share it (the
   store after the paths join would use what only that path computed). */
int printf(const char *, ...);

static int g = 9;
static signed char c = 0x37;

static int h(int a, int b) { return 10 * a + b; }

int main(void) {
    int r = h(1, ((c = (((0 >= g) || c) >= 0)) != 0) && 7);
    printf("%d %d\n", r, c);
    g = -1;
    c = 5;
    r = h(2, ((c = ((0 >= g) || c)) != 0) && 7);
    printf("%d %d\n", r, c);
    c = 0;
    r = h(3, (c || (c = (g > 0 && c)) != 0) && 7);
    printf("%d %d\n", r, c);
    return 0;
}
