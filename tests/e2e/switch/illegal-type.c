/* Switches on a double and a pointer, though C requires an integer. */
void f(double d, int *p)
{
	switch (d) {
	case 1: ;
	}
	switch (p) {
	default: ;
	}
}
