/* Folds floating constants to NaN, infinities and, for e, the finite 2.75. */
double a = 0.0 / 0.0;
double b = 1e308 * 10.0;
double c = -1e308 - 1e308;
double d(void) { return 1e308 * 10.0 + 0.0 / 0.0; }
double e = 1.5 * 2.0 - 1.0 / 4.0;
double f = 1.0 / 0.0;
float g = 3.0e38f * 10.0f;
