/* The sums are nested to the right, so the innermost pair is added first: h + i in eight, i + j in
   nine. */
double a, b, c, d, e, f, g, h, i, j;
double eight(void) { return a + (b + (c + (d + (e + (f + (g + (h + i))))))); }
double nine(void) { return a + (b + (c + (d + (e + (f + (g + (h + (i + j)))))))); }
