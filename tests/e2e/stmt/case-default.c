/* Writes case labels outside a switch, and repeated or non-integer ones inside. */
void f(int x)
{
	case 1: ;
	default: ;
	switch (x) {
	default: ;
	default: ;
	case x: ;
	case 2.0: ;
	}
}
