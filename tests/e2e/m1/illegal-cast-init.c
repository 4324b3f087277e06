/* Casts a double to a pointer and a pointer to double in initializers. */
char *m = (char*)1.5;
double d = (double)(char*)0;
