/* Octal and hexadecimal constants with odd or absent digits, then ordinary ones. */
int a = 08;
int b = 0779;
int c = 0x;
int d = 0xg;
int e = 0X;
int f = 0, g = 0777, h = 0xFf;
