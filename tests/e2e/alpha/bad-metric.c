/* One initialized int, whose definition draws on the size and alignment of int. */
int x = 1;
