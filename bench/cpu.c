/* A CPU-bound program for the run-time benchmark: a sieve, a matrix
   product, an insertion sort and a hash walk, repeated, with a checksum
   printed at the end so that every build must compute the same thing. */
int printf(const char *, ...);

enum { N = 200 };
static int a[N][N], b[N][N], c[N][N];
static char sieve[100000];
static int keys[3000];

static int primes(int n)
{
    int i, j, count = 0;
    for (i = 0; i < n; i++)
        sieve[i] = 1;
    for (i = 2; i < n; i++)
        if (sieve[i]) {
            count++;
            for (j = i + i; j < n; j += i)
                sieve[j] = 0;
        }
    return count;
}

static int matmul(void)
{
    int i, j, k, sum = 0;
    for (i = 0; i < N; i++)
        for (j = 0; j < N; j++) {
            a[i][j] = i + j;
            b[i][j] = i - j;
        }
    for (i = 0; i < N; i++)
        for (j = 0; j < N; j++) {
            int s = 0;
            for (k = 0; k < N; k++)
                s += a[i][k] * b[k][j];
            c[i][j] = s;
            sum ^= s;
        }
    return sum;
}

static unsigned sort(unsigned seed)
{
    int i, j, n = sizeof keys / sizeof keys[0];
    unsigned h = 0;
    for (i = 0; i < n; i++) {
        seed = seed * 1103515245u + 12345u;
        keys[i] = (int)(seed >> 8) & 0xffff;
    }
    for (i = 1; i < n; i++) {
        int v = keys[i];
        for (j = i - 1; j >= 0 && keys[j] > v; j--)
            keys[j + 1] = keys[j];
        keys[j + 1] = v;
    }
    for (i = 0; i < n; i++)
        h = h * 31u + (unsigned)keys[i];
    return h;
}

static double series(int n)
{
    double s = 0.0;
    int i;
    for (i = 1; i <= n; i++)
        s += (i & 1 ? 1.0 : -1.0) / (2.0 * i - 1.0);
    return s * 4.0;
}

int main(void)
{
    int round, p = 0, m = 0;
    unsigned h = 0;
    double pi = 0.0;
    for (round = 0; round < 20; round++) {
        p += primes(100000);
        m ^= matmul();
        h ^= sort((unsigned)round + 1u);
        pi += series(200000);
    }
    printf("%d %d %u %.6f\n", p, m, h, pi / 20.0);
    return 0;
}
