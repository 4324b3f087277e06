/* Static data in the basic types, plus null, absolute, object, string and function addresses. */
short m1 = -1;
unsigned char uc = 255;
double one = 1.0;
float half = 0.5;
long l = -7;
unsigned u = 4000000000u;
char *np = 0;
int *ip = (int *)16;
/* The octal escape is one byte, so s has four characters and a terminating null: five bytes. */
char s[] = "A\"\\\310";
struct { char c; double d; } st = { 'x', 2.0 };
int arr[3];
int *ap = &arr[1];
char *lit = "hi";
static int f(void) { static int counter = 9; static char buf[4]; return counter + buf[0]; }
int (*fp)(void) = f;
