/* Places break and continue inside and outside loops and switches. */
void f(int x)
{
	break;
	continue;
	switch (x) {
	case 1:
		continue;
	}
	while (x) {
		switch (x) {
		case 2:
			/* A switch does not catch continue, so this restarts the while loop. */
			continue;
		}
		break;
	}
	do
		break;
	while (x);
}
