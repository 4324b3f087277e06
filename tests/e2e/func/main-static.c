/* Defines main as static and void, and takes its address in p. */
static void main(void)
{
}
void (*p)(void) = main;
