/* Defines one empty function that takes and returns nothing. */
void f(void)
{
}
