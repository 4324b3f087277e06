/* Repeats case values, also by conversion: 3-2 is 1, and -1 becomes 4294967295u. */
void f(int x, unsigned u)
{
	switch (x) {
	case 1:
	case 2:
	case 1:
		break;
	case 3-2:
		;
	}
	switch (u) {
	case 4294967295u:
	case -1:
		;
	}
}
