/* two calls one and adds 1, so it returns 2. */
int one(void) { return 1; }
int two(void) { return one() + 1; }
