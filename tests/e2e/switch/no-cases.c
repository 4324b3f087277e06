/* Switches without labels skip their body; a lone default always runs. */
void f(int x)
{
	switch (x) {
	}
	switch (x)
		;
	switch (x) {
	default:
		x = 1;
	}
}
