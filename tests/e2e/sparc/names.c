/* Names in both dialects: globals, externs, file-scope statics, statics
   inside a function, string literals and labels; data, BSS, and the
   deferred size of an array completed by its initializer. */
int x = 5;
int y;
static int z;
extern int ext;
int a[] = {1, 2, 3};
char c = -1;
short h = -2;
double one = 1.0;
float half = 0.5f;
char *s = "hi";
int *pa = &a[1];
int f(void) {
    static int count;
    static char *msg = "m";
    count += ext;
    return count + z + *msg;
}
