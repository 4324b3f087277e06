void f(void)
{
	asm("nop");
	asm("ld\0ignored");
	asm();
	asm("x";
}
