/* Pairs three adjacent labels with a distant one, spanning 10000 and then 9999 values. */
void f(int x)
{
	switch (x) {
	case 0: case 1: case 2: case 9999:
		break;
	}
	switch (x) {
	case 0: case 1: case 2: case 9998:
		break;
	}
}
