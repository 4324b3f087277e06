/* A hexadecimal escape takes every hex digit that follows, here five and eight. */
char a[] = "\x12345";
int b = L'\x12345678';
