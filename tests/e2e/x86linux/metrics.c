/* Doubles x, with the 2 converted to float for the multiplication. */
float f(float x) { return x * 2; }
