/* Chooses results by switching on characters, sparse and dense integers, unsigned values and an
   enumeration, including a switch inside a loop. main adds one result from each function. */
int classify(int c)
{
	switch (c) {
	case ' ': case '\t': case '\n':
		return 1;
	case '0': case '1': case '2': case '3': case '4':
	case '5': case '6': case '7': case '8': case '9':
		return 2;
	case '+': case '-': case '*': case '/':
		return 3;
	default:
		return 0;
	}
}

/* Listed small values and 1000 come back unchanged, as does any unlisted x. -5 becomes 7 and falls
   through to 8, and 100000 becomes 100001. */
int sparse(int x)
{
	switch (x) {
	case 1:
	case 2:
	case 3:
	case 4:
	case 1000:
		return x;
	case -5:
		x = 7;
		/* fall through */
	case 100000:
		x++;
		break;
	}
	return x;
}

unsigned unsigned_selector(unsigned u)
{
	switch (u) {
	case 0: return 10;
	case 1: return 11;
	case 2: return 12;
	case 3: return 13;
	case 4: return 14;
	case 0xffffffffu: return 15;
	}
	return 0;
}

/* For n = 20, r runs 0, 2, 8, 14, 30 and at i = 6 exceeds 10, so the jump returns 30. */
int in_loop(int n)
{
	int i, r;

	r = 0;
	for (i = 0; i < n; i++) {
		switch (i % 4) {
		case 0:
			/* Goes on to the next i and skips the doubling below, whereas a break leaves just the
			   switch and reaches it. */
			continue;
		case 1:
			r++;
			break;
		case 2:
			/* A goto is needed because break would leave the switch but not the loop. */
			if (r > 10)
				goto out;
			r += 2;
			break;
		default:
			switch (r & 1) {
			case 0:
				r--;
				break;
			}
		}
		r *= 2;
	}
out:
	return r;
}

/* c is tested first, so s matters only when c is not 'a'; anything unmatched returns 4. */
int char_selector(char c, short s)
{
	switch (c) {
	case 'a':
		return 1;
	}
	switch (s) {
	case -1:
		return 2;
	case 32767:
		return 3;
	}
	switch (c + s) {
	default:
		return 4;
	}
}

enum color { RED, GREEN, BLUE };

int enum_selector(enum color k)
{
	switch (k) {
	case RED: return 1;
	case GREEN: return 2;
	case BLUE: return 3;
	}
	return 0;
}

int table(int x)
{
	switch (x) {
	case 10: return 1; case 11: return 2; case 12: return 3; case 13: return 4;
	case 14: return 5; case 16: return 6; case 18: return 7; case 19: return 8;
	case 20: return 9; case 22: return 10;
	}
	return -1;
}

int main(void)
{
	/* The terms are 2, 3, 14, 30, 1, 3 and 6, so the status is 59. */
	return classify('7') + sparse(3) + (int)unsigned_selector(4) + in_loop(20) +
	       char_selector('a', 3) + enum_selector(BLUE) + table(16);
}
