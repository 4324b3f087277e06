/* Initialized data of several widths, with addresses into the static s, into the extern a, and a
   function-local static. */
int x = 5;
static char s[3] = "ab";
long m = -1;
unsigned long um = 4294967295u;
short h = -1;
signed char c = -1;
double one = 1.0;
float f = 1.0f;
char *ps = s + 1;
extern int a[10];
int y;
int *pa = a;
int f2(void) { static int k = 3; return k; }
