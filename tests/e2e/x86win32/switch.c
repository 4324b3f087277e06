/* Sets r through a switch, or adds 0 to n - 1 to whatever r already holds. */
int r;
void sw(int k) {
	switch (k) {
	case 1: r = 10; break;
	case 2: r = 20; break;
	case 3: r = 30; break;
	case 4: r = 40; break;
	default: r = 0;
	}
}
void loop(int n) {
	int i;
	for (i = 0; i < n; i++)
		r += i;
}
