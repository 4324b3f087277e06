int a;
char *s = "abc