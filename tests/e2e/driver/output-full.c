/* A single initialized int, so there is data to output but no function. */
int x = 1;
