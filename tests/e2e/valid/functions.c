/* Builds structures by value, recurses, loops, jumps and keeps a static count. main feeds one
   structure result into the next and returns the sum of the integer results. */
typedef int T;
struct point { int x, y; };
struct pair { struct point a, b; const int tag; };

struct point make_point(int x, int y)
{
	struct point p;

	p.x = x;
	p.y = y;
	return p;
}

struct point mid(struct point a, struct point b)
{
	return make_point((a.x + b.x) / 2, (a.y + b.y) / 2);
}

struct pair make_pair(struct point a)
{
	/* tag is const, so its value must come from this initializer; a can still be replaced
	   afterwards. */
	struct pair q = { { 0, 0 }, { 1, 1 }, 3 };

	q.a = a;
	return q;
}

/* b has no declaration of its own and is therefore int under the old rules. */
int old_style(a, b, c)
char a;
double c;
{
	return a + b + (int)c;
}

int fact(int n)
{
	return n <= 1 ? 1 : n * fact(n - 1);
}

void nothing(void)
{
	return;
}

static int counter(void)
{
	/* Keeps its value between calls, so the results run 1, 2, 3. */
	static int n;

	return ++n;
}

/* Sums cubes minus squares below n and adds 1: for 4 that is 0 + 0 + 4 + 18 + 1, or 23. */
int blocks(int n)
{
	register int r = 0;
	int i;

	for (i = 0; i < n; i++) {
		int sq = i * i;
		{
			int cube = sq * i;

			r += cube;
		}
		r -= sq;
	}
	{
		/* From here to the closing brace T is a variable and hides the typedef. */
		T T;

		T = r;
		r = T + 1;
	}
	return r;
}

int labels(int n)
{
	int k = 0;

/* Labels have their own name space, so T does not clash with the type. labels(3) counts k to 3 and
   then doubles it to 6. */
T:	if (n > 0) {
		n--;
		k++;
		goto T;
	}
	{
		goto inner;
	inner:
		k *= 2;
	}
	return k;
}

void inline_assembly(void)
{
	asm("nop");
}

int first(int a, int b)
{
	return __firstarg + b;
}

int main(void)
{
	struct point p = mid(make_point(1, 2), make_point(3, 4));
	struct pair q = make_pair(p);

	nothing();
	inline_assembly();
	return old_style('a', 2, 3.5) + fact(5) + counter() + blocks(4) + labels(3) +
	       first(1, 2) + q.b.x + p.y;
}
