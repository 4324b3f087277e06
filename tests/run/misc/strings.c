/* String and array code: the usual library routines written by hand,
   two-dimensional arrays, sorting, and byte and word arithmetic on
   elements. */
int printf(const char *, ...);
int puts(const char *);

/* The scan stops on the terminating zero without counting it, so "Hello" gives 5 and an empty
   string gives 0. */
unsigned slen(const char *s) { const char *p = s; while (*p) p++; return p - s; }
char *scpy(char *d, const char *s) { char *r = d; while ((*d++ = *s++) != 0) ; return r; }
/* The loop ends at the first difference or at the end of a. Equal strings then both stand on their
   zero and give 0. The bytes are subtracted as unsigned char, so "\xff" against "a" gives 255 - 97
   = 158, a positive result even where char is signed. */
int scmp(const char *a, const char *b) {
    while (*a && *a == *b)
        a++, b++;
    return (unsigned char)*a - (unsigned char)*b;
}
char *scat(char *d, const char *s) { scpy(d + slen(d), s); return d; }
void rev(char *s) {
    char *e = s + slen(s) - 1, t;
    while (s < e) {
        t = *s; *s++ = *e; *e-- = t;
    }
}
int atoi2(const char *s) {
    int n = 0, neg = 0;
    if (*s == '-')
        neg = 1, s++;
    /* The first character that is not a digit ends the number, so "42abc" gives 42. */
    while (*s >= '0' && *s <= '9')
        n = n * 10 + (*s++ - '0');
    return neg ? -n : n;
}
void itoa2(int n, char *buf) {
    char *p = buf;
    /* The magnitude is formed in unsigned arithmetic, because the smallest int has no positive
       counterpart: -2147483648 becomes 2147483648u here. */
    unsigned u = n < 0 ? 0u - (unsigned)n : (unsigned)n;
    /* Digits come out lowest first, so 907 is stored as "709" and rev turns it round, together
       with a sign appended last. The test follows the body so that 0 still yields one digit. */
    do *p++ = '0' + u % 10; while ((u /= 10) != 0);
    if (n < 0)
        *p++ = '-';
    *p = 0;
    rev(buf);
}

char grid[5][8];
short wide[3][4] = {{1, 2, 3, 4}, {-5, -6, -7, -8}, {300, 400, 500, 600}};
const char *words[] = {"pear", "apple", "fig", "banana", "cherry", "date"};

int main(void) {
    char buf[100], num[20];
    int i, j, k;
    const char *t;
    scpy(buf, "Hello");
    scat(buf, ", ");
    scat(buf, "world");
    printf("%s %u\n", buf, slen(buf));
    rev(buf);
    puts(buf);
    printf("%d %d %d %d\n", scmp("abc", "abd") < 0, scmp("b", "a") > 0, scmp("same", "same"), scmp("\xff", "a") > 0);
    printf("%d %d %d\n", atoi2("12345"), atoi2("-987"), atoi2("42abc"));
    itoa2(-2147483647 - 1, num);
    printf("%s ", num);
    itoa2(0, num);
    printf("%s ", num);
    itoa2(907, num);
    printf("%s\n", num);
    for (i = 0; i < 5; i++)
        for (j = 0; j < 8; j++)
            grid[i][j] = (i * j) % 2 ? '#' : '.';
    for (i = 0; i < 5; i++) {
        for (j = 0; j < 8; j++)
            printf("%c", grid[i][j]);
        printf("\n");
    }
    k = 0;
    for (i = 0; i < 3; i++)
        for (j = 0; j < 4; j++)
            k = k * 3 + wide[i][j];
    printf("%d %d\n", k, wide[2][3] * wide[1][1]);
    /* After each round of i, words[i] holds the least of the words from i onward. */
    for (i = 0; i < 6; i++)
        for (j = i + 1; j < 6; j++)
            if (scmp(words[i], words[j]) > 0) {
                t = words[i]; words[i] = words[j]; words[j] = t;
            }
    for (i = 0; i < 6; i++)
        printf("%s%c", words[i], i < 5 ? ' ' : '\n');
    {
        unsigned char bytes[8] = {0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0};
        unsigned *w = (unsigned *)bytes;
        unsigned short *h = (unsigned short *)bytes;
        printf("%x %x %x %x\n", w[0], w[1], h[1], h[3]);
        /* Each sum is cut to one byte, so 0xf0 + 0x10 stores 0 and carries nothing into a
           neighbour. */
        for (i = 0; i < 8; i++)
            bytes[i] = bytes[i] + 0x10;
        printf("%x %x\n", w[0], w[1]);
    }
    return 0;
}
