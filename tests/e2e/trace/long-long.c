/* Returns the first argument unchanged and ignores the other two. */
long long f(long long a, unsigned long long b, long c)
{
    return a;
}
