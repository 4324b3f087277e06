/* Folds int arithmetic past the 32-bit limit where C needs integer constants. */
enum { A = 2147483647 + 1, B = 4294967295u };
int x[2147483647 + 1 > 0 ? 1 : 2];
int y[sizeof x == 2 * sizeof(int)];
int f(int i)
{
	switch (i) {
	case 65536 * 65536:
		return 1;
	}
	return 0;
}
