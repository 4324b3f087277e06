/* Initializes a pointer to unsigned char from a wide string literal. */
unsigned char *w = L"xy";
