/* Switch statements: dense tables, sparse trees, negative and large case
   values, char and unsigned selectors, fall-through, nested switches and
   default in the middle. */
int printf(const char *, ...);

int dense(int x) {
    switch (x) {
    case 0: return 10;
    case 1: return 11;
    case 2: return 12;
    case 3: return 13;
    case 4: return 14;
    case 5: return 15;
    case 6: return 16;
    case 7: return 17;
    default: return -1;
    }
}

int sparse(int x) {
    switch (x) {
    case -1000000: return 1;
    case -5: return 2;
    case 0: return 3;
    case 17: return 4;
    case 1000: return 5;
    case 1001: return 6;
    case 1002: return 7;
    case 65536: return 8;
    case 2147483647: return 9;
    /* Written as a subtraction because 2147483648 does not fit in an int, so negating it would not
       give an int constant. */
    case -2147483647 - 1: return 10;
    }
    return 0;
}

int fall(int x) {
    int r = 0;
    switch (x) {
    /* Control runs on through default into case 3: 1 gives 1 + 2 + 100 + 3 = 106, and 2 gives 105. */
    case 1: r += 1;
    case 2: r += 2;
    /* An unmatched value enters here and also runs into case 3, giving 103, while 3 itself gives
       only 3. */
    default: r += 100;
    case 3: r += 3; break;
    case 4: r += 4;
    }
    return r;
}

int chars(char c) {
    switch (c) {
    case 'a': case 'e': case 'i': case 'o': case 'u': return 1;
    case ' ': return 2;
    case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9': return 3;
    }
    return 0;
}

unsigned uns(unsigned u) {
    switch (u) {
    case 0: return 1;
    case 1: return 2;
    /* As unsigned values this and the next label lie above 3; a signed comparison would put them
       below 0. */
    case 4294967295u: return 3;
    case 2147483648u: return 4;
    case 3: return 5;
    }
    return 9;
}

int nested(int a, int b) {
    switch (a) {
    case 1:
        switch (b) {
        case 1: return 11;
        case 2: return 12;
        }
        /* Reached when b matches no inner case, as in nested(1, 3); without this return, control
           would fall into case 2. */
        return 10;
    case 2:
        switch (b) {
        case 5: case 6: case 7: case 8: return 25;
        default: return 20;
        }
    }
    return 0;
}

int main(void) {
    int k;
    const char *s = "hello world 42, a quick brown fox";
    int counts[4] = {0, 0, 0, 0};
    /* The range overshoots the cases at both ends, so -2, -1, 8 and 9 print -1. */
    for (k = -2; k < 10; k++)
        printf("%d ", dense(k));
    printf("\n");
    {
        /* The first ten values each hit a case; 3, 999 and 1003 hit none and give 0, the last two
           lying just beside the run 1000 to 1002. */
        int v[] = {-1000000, -5, 0, 17, 1000, 1001, 1002, 65536, 2147483647, -2147483647 - 1, 3, 999, 1003};
        for (k = 0; k < 13; k++)
            printf("%d ", sparse(v[k]));
        printf("\n");
    }
    for (k = 0; k < 6; k++)
        printf("%d ", fall(k));
    printf("\n");
    /* The class returned by chars, 0 to 3, is the index into counts. The 33 characters split into
       17 others, 8 vowels, 6 spaces and 2 digits. */
    for (k = 0; s[k]; k++)
        counts[chars(s[k])]++;
    printf("%d %d %d %d\n", counts[0], counts[1], counts[2], counts[3]);
    printf("%u %u %u %u %u %u\n", uns(0), uns(1), uns(4294967295u), uns(2147483648u), uns(3), uns(2));
    printf("%d %d %d %d %d %d\n", nested(1, 1), nested(1, 2), nested(1, 3), nested(2, 6), nested(2, 9), nested(3, 0));
    return 0;
}
