/* Hexadecimal escapes around one byte; 0xff is the largest 8-bit value. */
char a[] = "\x100";
char b[] = "\xff";
short c = L'\x1ff';
