/* Either array fits a signed 32-bit size, but together they take 4000000000 bytes, past
   2147483647. */
int f(void)
{
    char a[2000000000], b[2000000000];
    a[1] = 0;
    b[1] = 0;
    return a[1] + b[1];
}
