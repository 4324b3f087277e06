/* f returns 7, so g takes its early return, which has no other effect. */
int f(void)
{
    return 7;
}
void g(void)
{
    if (f())
        return;
}
