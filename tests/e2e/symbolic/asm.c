/* Places an asm statement between two stores to the same global. */
int g;
void f(void)
{
    g = 1;
    asm("nop");
    g = 2;
}
int h(int a) { return a + g; }
char *s = "after";
