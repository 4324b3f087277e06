/* Declares 65536 rows of 65536 chars, 4294967296 bytes in all, or 2 to the power 32. */
char big[65536][65536];
