/* data.c for a little-endian machine. */
