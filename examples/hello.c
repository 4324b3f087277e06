/* A small program for the quick start: ansic compiles it for x86/linux,
   gcc -m32 assembles and links the output, and it prints a few results. */
int printf(const char *, ...);

struct point { int x, y; };

static int gcd(int a, int b)
{
    while (b != 0) {
        int t = a % b;
        a = b;
        b = t;
    }
    return a;
}

static struct point midpoint(struct point a, struct point b)
{
    struct point m;
    m.x = (a.x + b.x) / 2;
    m.y = (a.y + b.y) / 2;
    return m;
}

int main(void)
{
    struct point a, b, m;
    double sum = 0.0;
    int i;
    a.x = 2; a.y = 8;
    b.x = 10; b.y = -4;
    m = midpoint(a, b);
    for (i = 1; i <= 10; i++)
        sum += 1.0 / i;
    printf("hello from ansic: gcd(84, 36) = %d, midpoint = (%d, %d), H(10) = %.4f\n",
           gcd(84, 36), m.x, m.y, sum);
    return 0;
}
