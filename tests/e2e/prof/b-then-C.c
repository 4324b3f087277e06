/* A function without statements, so control passes straight through it. */
void f(void)
{
}
