/* Conversions from floating to integer while many doubles are live: on
   SPARC the conversion goes through %f0, so a value held there is spilled
   around it.  x87 cannot hold this many values at once: sparc only. */
int printf(const char *, ...);

double h[8] = {0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5};

int conv(void) {
    int s = 0, i;
    for (i = 0; i < 8; i++)
        s += (int)(h[i] * 3.0) + (int)(float)h[i];
    return s;
}

double deep(double x) {
    return h[0] * (h[1] + (h[2] * (h[3] + (h[4] * (h[5] + (h[6] * (h[7] + (h[0] * (h[1] + (h[2] * (h[3] + (h[4] * (h[5] + (h[6] * (h[7] + (h[0] * (h[1] + (h[2] * (h[3] + (h[4] * (h[5] + (h[6] * (h[7] + (h[0] * (h[1] + (h[2] * (h[3] + (h[4] * (h[5] + (h[6] * (h[7] + (h[0] * (h[1] + (h[2] * (h[3] + ((int)(x * h[2])))))))))))))))))))))))))))))))))))));
}

int main(void) {
    printf("%d\n", conv());
    printf("%.1f\n", deep(3.0));
    return 0;
}
