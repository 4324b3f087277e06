/* Mixes extern, tentative, static and initialized data; the tentative array a gets one element. */
extern int e;
int t;
static int s;
int a[];
char *p = "hi";
int i = 5;
static char buf[] = "xyz";
const int k = 7;
static const int sk = 8;
