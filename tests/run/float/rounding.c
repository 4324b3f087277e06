/* Conversion to int truncates toward zero whatever the x87 rounding mode,
   and leaves the mode as it found it. */
int printf(const char *, ...);
int fesetround(int);
int fegetround(void);

double vals[] = {2.7, -2.7, 2.2, -2.2, 0.5, -0.5, 1e9 + 0.75, -1e9 - 0.75};
int modes[] = {0x000, 0x400, 0x800, 0xc00};  /* nearest, down, up, toward zero */

int main(void) {
    int m, k;
    for (m = 0; m < 4; m++) {
        fesetround(modes[m]);
        printf("mode %x:", modes[m]);
        for (k = 0; k < 8; k++)
            printf(" %d", (int)vals[k]);
        printf(" | %x", fegetround());
        /* The mode still rounds what follows. */
        printf(" | %.17g\n", vals[0] / 3.0);
    }
    fesetround(0);
    return 0;
}
