/* Runs assignments, arithmetic, pointer steps, calls and member accesses over shared globals, so
   each statement works on values left by earlier ones. rp, ip and fgp start out pointing at r, arr
   and fg, so a write through the pointer changes the named object too. */
struct point { int x, y; };
struct rect { struct point a, b; } r, *rp = &r;
int arr[10], *ip = arr, i, j;
int grid[3][4];
unsigned u;
double d;
float fl;
char c, *s = "hello";
long l;
short sh;
unsigned char uc;
enum color { RED, GREEN = 5, BLUE } col;
struct flags { unsigned ready : 1; int level : 4; unsigned mode : 3; } fg, *fgp = &fg;
int (*fp)(int);
int sq(int x) { return x * x; }
struct point mk(int x, int y) { struct point p; p.x = x; p.y = y; return p; }

void assignments(void)
{
	i = j = 3;
	/* Starting from 3, i goes 5, 4, 12, 6 and then 1. */
	i += 2; i -= 1; i *= 3; i /= 2; i %= 5;
	/* From 1, i goes 2, 1, 1, 9 and ends at 10. */
	i <<= 1; i >>= 1; i &= 7; i |= 8; i ^= 3;
	u += i; d -= fl; fl *= 2; c += 1; sh -= c; l *= u; uc |= 0x80;
	ip += 2; ip -= 1;
	/* Where plain int bit-fields are signed, level holds -3, and the sum -1 wraps to 7 in the
	   three bits of mode. */
	fg.ready = 1; fg.level = -3; fg.mode = fg.level + 2;
	/* mode goes from 7 to 0 and the single bit of ready from 1 to 0, both by wrapping. */
	fgp->mode += 1; fgp->level--; ++fgp->ready;
	/* GREEN is 5, so adding 1 gives BLUE. */
	col = GREEN; col = col + 1;
	r.a.x = 1; rp->b.y = r.a.x + rp->a.y;
	r.a = mk(1, 2); r.b = r.a;
	*rp = r;
}

void arithmetic(void)
{
	u = u + i * 2 - (u >> 3) + u % 7u + u / 8u;
	d = d * fl + i / 2.0 - -d;
	c = c + 1;
	sh = sh << 2 | sh >> 1;
	l = l * i + u;
	i = ~i ^ -j & (i | 1);
	i = (i > 0) && (j < 10) || !i;
	i = i == j ? i != j : i <= j;
	i = u < 10u && d >= 1.0 && c != 'x' && ip > arr;
	i = ip - arr;
	i = (int)d + (int)fl + (unsigned)-1 + (char)i;
	d = (double)i / (float)j;
	fl = 1.5f; d = 1e10; l = 123456789L; u = 0xffffffffu >> 4;
}

void pointers(void)
{
	/* Two steps forward and two back leave ip at &arr[3]. */
	ip = &arr[3]; ip++; ++ip; ip--; --ip;
	ip = ip - 1; ip = 1 + ip;
	i = *ip++ + *--ip;
	i = arr[i] + i[arr] + *(arr + 2) + grid[1][2] + *grid[2] + **grid;
	s = &s[1];
	c = *s ? s[0] : 'x';
	ip = (int *)(void *)ip;
	ip = i ? ip : 0;
	ip = i ? 0 : arr;
	i = ip == 0 || ip != arr || !ip;
	i = "abc"[1] + *"x" + L"wide"[0];
	i = 'a' + '\n' - '\0';
	i = &grid[1][1] - &grid[0][0];
}

void calls_and_members(void)
{
	i = mk(3, 4).x;
	fp = sq; i = fp(3) + (*fp)(4) + sq(5) + (**fp)(6);
	fp = &sq;
	/* With 4-byte ints and no padding this is 16 + 8 + 16 + 3, or 43. */
	i = sizeof(struct rect) + sizeof r.a + sizeof *rp + sizeof(grid) / sizeof grid[0];
	(void)sq(1);
	/* The comma completes the increment first, so the sum uses the new j. */
	i = (j++, j + 4);
	i = i++ + ++j;
	i++; --j;
	i = mk(i, j).y + rp->a.x + (*rp).b.y + (&r)->a.y;
	i = i ? sq(i) : j ? sq(j) : 0;
	if (fgp->ready && !fg.mode)
		i = fg.level;
	/* The decrement takes effect before arr[i] is read, so this walks down from i - 1 and stops
	   early at a zero element. */
	while (i-- > 0 && arr[i])
		j += arr[i];
	for (i = 0; i < 10; i++)
		arr[i] = i * i;
}
