/* Each function uses a different loop form to sum, count or search, and main prints all the
   results on one line. */
int printf(const char *, ...);

int sum_to(int n)
{
	int i, s;

	s = 0;
	for (i = 0; i < n; i++)
		s += i;
	return s;
}

/* Odd values lose 1 and even ones are halved: 37, 36, 18, 9, 8, 4, 2, 1, 0 takes 8 steps. */
int count_down(int n)
{
	int steps = 0;

	while (n > 0) {
		if (n & 1)
			n--;
		else
			n /= 2;
		steps++;
	}
	return steps;
}

int digits(unsigned u)
{
	int d = 0;

	/* Testing at the end gives zero one digit. */
	do {
		d++;
		u /= 10;
	} while (u != 0);
	return d;
}

int first_negative(int *a, int n)
{
	int i;

	for (i = 0; i < n; i++) {
		if (a[i] >= 0)
			continue;
		break;
	}
	/* i equals n only when no negative element stopped the loop. */
	return i < n ? i : -1;
}

int nested(int n)
{
	int i, j, k;

	k = 0;
	for (i = 0; i < n; i++)
		for (j = 0; j < n; j++) {
			/* Limits j to i, so only pairs on or below the diagonal count. */
			if (j > i)
				break;
			if ((i + j) % 3 == 0)
				continue;
			k += i * j;
		}
	return k;
}

/* Lowers n by 1 per pass and by sevens while above 100; any n of zero or more ends up returning
   -1. */
int forever(int n)
{
	for (;;) {
		if (--n < 0)
			return n;
		while (n > 100)
			n -= 7;
	}
}

int gotos(int n)
{
	int r = 0;

again:
	if (n <= 0)
		goto done;
	r += n--;
	goto again;
done:
	return r;
}

int empty_bodies(int n)
{
	int i;

	/* The empty loop exists for its counter: i ends at n, or at 0 when n is negative. */
	for (i = 0; i < n; i++)
		;
	while (n-- > 10)
		;
	do
		;
	while (0);
	return i;
}

int main(void)
{
	int a[4];

	a[0] = 1; a[1] = 2; a[2] = -3; a[3] = 4;
	printf("%d %d %d %d %d %d %d %d\n", sum_to(10), count_down(37), digits(12345u),
	       first_negative(a, 4), nested(6), forever(250), gotos(5), empty_bodies(20));
	return 0;
}
