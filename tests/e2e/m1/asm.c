/* Emits a single nop instruction from a function that does nothing else. */
void f(void)
{
	asm("nop");
}
