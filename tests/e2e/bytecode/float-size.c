/* An initialized long double, followed by an int that is laid out after it. */
long double x = 1.0;
int y = 2;
