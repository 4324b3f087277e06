char *a = "abc
;
int b = 'x
;
int c;
