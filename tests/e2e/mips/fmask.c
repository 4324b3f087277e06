/* A saved floating pair rounds the argument area up to 8 bytes, so that
   the pair lies 8-aligned: 20 bytes of arguments become 24. */
void h(int, int, int, int, int);
double f(double d) {
    register double r = d * 2;
    h(1, 2, 3, 4, 5);
    return r;
}
