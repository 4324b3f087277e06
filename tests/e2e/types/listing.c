/* Mixes static, external and typedef declarations with old-style and prototyped functions; g
   returns 0 because nothing here writes a. */
static int a[10];
int x;
extern int y;
/* In this old-style definition the caller passes c promoted to int, and it is narrowed back to
   char on entry. */
int f(c) char c; { return c; }
int g() { return a[0]; }
char *h(int n, ...) { return 0; }
typedef struct { int i; } T;
T t;
struct s { int j; } *ps;
const char *names[3];
int (*fp)(int);
char *const cp = 0;
