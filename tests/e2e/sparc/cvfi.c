/* A conversion to integer goes through %f0: a value held there (here one
   of many doubles live at once) is spilled around it. */
double h[8];
double fdeep(double x) {
    return h[0] * (h[1] + (h[2] * (h[3] + (h[4] * (h[5] + (h[6] * (h[7] + (h[0] * (h[1] + (h[2] * (h[3] + (h[4] * (h[5] + (h[6] * (h[7] + (h[0] * (h[1] + (h[2] * (h[3] + (h[4] * (h[5] + (h[6] * (h[7] + (h[0] * (h[1] + (h[2] * (h[3] + (h[4] * (h[5] + (h[6] * (h[7] + (h[0] * (h[1] + (h[2] * (h[3] + ((int)(x * h[2])))))))))))))))))))))))))))))))))))));
}
