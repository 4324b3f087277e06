/* One uninitialized int, the smallest useful input. */
int x;
