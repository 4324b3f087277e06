/* Many locals and register variables of every type, a large frame, locals
   whose address is taken, and nested blocks that reuse frame space. */
int printf(const char *, ...);

int fill(int *p, int n, int seed) {
    int i, s = 0;
    for (i = 0; i < n; i++) {
        /* The inner assignment advances seed and the outer one stores the same value, so each
           element depends on all before it and the returned XOR covers the whole array. */
        p[i] = seed = seed * 1103515245 + 12345;
        s ^= p[i];
    }
    return s;
}

int big(void) {
    int a[2000];
    char b[3001];
    double c[100];
    int i, s;
    s = fill(a, 2000, 7);
    for (i = 0; i < 3001; i++)
        b[i] = (char)(i * 7);
    for (i = 0; i < 100; i++)
        c[i] = i * 0.5;
    /* Reads the last element of each array, so an overlap at the ends would change the sum;
       b[3000] is 8 and c[99] truncates from 49.5 to 49. */
    return s + b[3000] + (int)c[99] + a[1999] % 1000;
}

void bump(int *p, short *q, char *r, double *d) { *p += 1; *q -= 2; *r ^= 0x55; *d *= 2; }

int main(void) {
    register int r1 = 1, r2 = 2, r3 = 3, r4 = 4;
    register char rc = 'a';
    register unsigned ru = 40000;
    register short rs = -7;
    register double rd = 2.5;

    int i1 = 10, i2 = 20, i3 = 30, i4 = 40, i5 = 50, i6 = 60, i7 = 70, i8 = 80;
    short s1 = 100;
    char c1 = 'a', c2 = 'b', c3 = 'c';
    double d1 = 1.25;
    float f1 = 0.5f;
    /* Taking the address means i1 must have a place in memory, while rp itself may sit in a
       register. */
    register int *rp = &i1;
    int k;
    printf("%d %d %c %u %d %.2f\n", r1 + r2 + r3 + r4, *rp == 10, rc, ru, rs, rd);
    for (k = 0; k < 10; k++) {
        r1 += k;
        r2 *= 2;
        r3 ^= k;
        /* Parsed as (r4 * 3) % 101, which keeps r4 below 101; it ends at 58. */
        r4 = r4 * 3 % 101;
        rc++;
        ru -= 1000;
        rs += 3;
        rd *= 1.5;
    }
    printf("%d %d %d %d %c %u %d %.4f\n", r1, r2, r3, r4, rc, ru, rs, rd);
    bump(&i1, &s1, &c1, &d1);
    /* s1 and d1 are passed a second time, so they change twice, to 96 and 5.0, while i1 and i8
       each go up by one. */
    bump(&i8, &s1, &c3, &d1);
    printf("%d %d %d %d %d %d %d %d\n", i1, i2, i3, i4, i5, i6, i7, i8);
    printf("%d %c %c %c %.3f %.3f\n", s1, c1, c2, c3, d1, f1);
    {
        /* x is 11 + 20 = 31 and must outlive both inner blocks, whose arrays may share frame
           space, as it is printed again in the second. */
        int x = i1 + i2;
        {
            double y = x * d1;
            int z[10];
            for (k = 0; k < 10; k++)
                z[k] = k * x;
            printf("%.2f %d\n", y, z[9]);
        }
        {
            char w[40];
            for (k = 0; k < 40; k++)
                w[k] = 'A' + k % 26;
            /* Ends the string at the last byte, so printing from w + 30 gives the nine letters E
               to M. */
            w[39] = 0;
            printf("%s %d\n", w + 30, x);
        }
    }
    printf("%d\n", big());
    return 0;
}
