/* Returns a unchanged and reads neither the other named arguments nor the variable ones. */
int g(int a, double b, char *s, unsigned char *u, const signed char *c, float f, int *p, ...)
{
    return a;
}
