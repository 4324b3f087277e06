/* Defines one global int with no initialiser. */
int x;
