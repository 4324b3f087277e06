/* Returns a float constant, which the f suffix keeps from being a double. */
float f(void) { return 1.5f; }
