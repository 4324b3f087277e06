/* Defines a single int without an initializer and no functions. */
int x;
