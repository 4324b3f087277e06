/* Matrices and records: fixed-size matrix arithmetic, a packed record
   format with bit fields, initialized tables and a few pointer games. */

int printf(const char *, ...);

enum { N = 3, MAXNAME = 12 };

/* As a parameter this type decays to a pointer to a row, so functions taking a Matrix work on the
   caller's own array. */
typedef double Matrix[N][N];
typedef double (*RowPointer)[N];
typedef const char Name[MAXNAME];

static const Matrix identity = {
    {1, 0, 0},
    {0, 1, 0},
    {0, 0, 1}
};

/* A quarter turn in the first two axes. Its entries are 0, 1 and -1, so repeated products stay
   exact. */
static Matrix rotation = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
double scratch[N][N];

/* The unnamed zero-width field makes delta start a new storage unit. As a signed field delta holds
   -256 to 255 and wide goes up to 1048575; the second record uses both upper limits. */
struct packed {
    unsigned tag : 4;
    unsigned flags : 3;
    unsigned : 0;
    int delta : 9;
    unsigned wide : 20;
    char label[4];
};

/* Lets one value be read as bytes or halves, so what main prints depends on the machine's byte
   order. */
union word {
    unsigned long bits;
    unsigned char bytes[4];
    struct {
        unsigned short low, high;
    } halves;
};

struct shape {
    Name name;
    int corners;
    double area;
    struct {
        int x, y;
    } origin;
};

static struct shape shapes[] = {
    {"triangle", 3, 0.5, {0, 0}},
    {"square", 4, 1.0, {1, 1}},
    {"hexagon", 6, 2.598, {-2, 3}},
};

static struct packed records[] = {
    {1, 2, -3, 100, "abc"},
    {15, 7, 255, 1048575, {'x', 'y', 'z', 0}},
};

/* All three bytes are taken by letters and there is no terminator, so printing needs a length
   limit, as with %.3s in main. */
static char exact[3] = "abc";
static char padded[8] = "ab";
static const unsigned short wide[] = {'w', 'i', 'd', 'e', 0};
static int counts[N + 2];
/* Points into scratch, so each multiply into scratch also changes what cursor reads. */
static double *cursor = &scratch[1][1];
static const char *names[] = {"zero", "one", "two", 0};

/* out must not overlap a or b, because elements are stored while later sums still read the inputs. */
void multiply(Matrix a, Matrix b, Matrix out)
{
    int i, j, k;
    for (i = 0; i < N; i++)
        for (j = 0; j < N; j++) {
            register double sum = 0;
            for (k = 0; k < N; k++)
                sum += a[i][k] * b[k][j];
            out[i][j] = sum;
        }
}

void copy(const double (*from)[N], RowPointer to)
{
    int i, j;
    for (i = 0; i < N; i++)
        for (j = 0; j < N; j++)
            to[i][j] = from[i][j];
}

double trace(RowPointer m)
{
    double t = 0;
    int i;
    for (i = 0; i < N; i++)
        t += m[i][i];
    return t;
}

/* Compares exactly, with no tolerance, which suits the whole-number entries used here. */
int equal(Matrix a, Matrix b)
{
    int i, j;
    for (i = 0; i < N; i++)
        for (j = 0; j < N; j++)
            if (a[i][j] != b[i][j])
                return 0;
    return 1;
}

void print(const char *title, Matrix m)
{
    int i;
    printf("%s:\n", title);
    for (i = 0; i < N; i++)
        printf("  %6.2f %6.2f %6.2f\n", m[i][0], m[i][1], m[i][2]);
}

/* Sums the bit fields, then folds in the label in base 31. The first record starts at 1 + 32 - 3 +
   100 = 130. */
static unsigned checksum(const struct packed *p)
{
    unsigned sum = p->tag + p->flags * 16u + (unsigned)p->delta + p->wide;
    const char *s;
    /* Stops at the array's end as well as at a zero, since a label may fill all four bytes. */
    for (s = p->label; s < p->label + sizeof p->label && *s; s++)
        sum = sum * 31 + (unsigned char)*s;
    return sum;
}

static int next_id(void)
{
    /* Keeps its value between calls, so the first call returns 100 and the next 101. */
    static int id = 100;
    return id++;
}

int main(void)
{
    Matrix m, r4;
    union word w;
    int i, turns;
    double (*row)[N] = scratch;
    int (*counter)(void) = next_id;
    struct packed local = {3, 1, -1, 42, "ok"};
    char greeting[] = "hello";
    volatile int ticks = 0;

    copy(identity, m);
    /* The product goes to scratch and is then copied back, because m is also an input. After four
       quarter turns m is the identity again. */
    for (turns = 0; turns < 4; turns++) {
        multiply(m, rotation, scratch);
        /* The cast is needed because C does not implicitly add const to the elements behind a
           pointer to an array. */
        copy((const double (*)[N])scratch, m);
        ticks++;
    }
    print("four quarter turns", m);
    /* row points at scratch, which still holds the last product, so the trace is 3. */
    printf("equal to identity: %d, trace %g\n", equal(m, (double (*)[N])identity), trace(row));
    copy((const double (*)[N])rotation, r4);
    /* Squaring the quarter turn gives the half turn, with -1, -1 and 1 on the diagonal. */
    multiply(r4, r4, scratch);
    print("half turn", scratch);
    *cursor = 9.5;
    /* The store through cursor replaced the -1 at the centre, so this prints 9.5. */
    printf("cursor %g\n", scratch[1][1]);

    for (i = 0; i < (int)(sizeof shapes / sizeof shapes[0]); i++)
        printf("%-10s %d corners, area %.3f at (%d,%d)\n", shapes[i].name, shapes[i].corners,
               shapes[i].area, shapes[i].origin.x, shapes[i].origin.y);
    for (i = 0; i < 2; i++)
        printf("record %d: checksum %u\n", i, checksum(&records[i]));
    printf("local record: checksum %u\n", checksum(&local));

    /* A little-endian machine with 16-bit shorts prints bytes 4 3 2 1 and halves 772 258. */
    w.bits = 0x01020304ul;
    printf("bytes %d %d %d %d, halves %u %u\n", w.bytes[0], w.bytes[1], w.bytes[2], w.bytes[3],
           (unsigned)w.halves.low, (unsigned)w.halves.high);

    greeting[0] = 'j';
    printf("%s %.3s %s %d\n", greeting, exact, padded, wide[0]);
    /* The three names draw ids 100, 101 and 102 into the first three counts, and the null ends the
       loop. */
    for (i = 0; names[i] != 0; i++)
        counts[i % (N + 2)] += counter();
    printf("counts %d %d %d, ticks %d\n", counts[0], counts[1], counts[2], ticks);
    return 0;
}
