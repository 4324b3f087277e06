/* Adds, subtracts and multiplies by small constants, working on globals. */
int i, j;
void a5(void) { i = j + 5; }
void s3(void) { i = j - 3; }
void m3(void) { i = 3 * j; }
