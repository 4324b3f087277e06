/* With "-A" twice an external BSS global is no common symbol. */
int y;
static int z;
