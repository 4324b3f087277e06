/* Equal strings, a wide string, a floating constant and repeated declarations of x. */
char *p = "ab";
unsigned short *w = L"cd";
char *q = "ab";
double f(void) { return 2.5; }
int x;
int x;
int x = 1;
