/* Reads *p twice in one sum and needs r again after the call. */
int g(int);
int v;
int f(int *p)
{
    int r;
    r = *p + *p;
    v = g(r) + 1;
    return r;
}
