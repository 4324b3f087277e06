/* Selects members by dot and arrow from structures, pointers and ints, bit fields included. */
struct S { int m; unsigned b : 3; } s, *sp;
int i;
int *ip;
void f(void)
{
	i = i.m;
	ip = ip->m;
	s = s.;
	sp = sp->;
	i = s.x;
	i = sp->y;
	i = sizeof s.b;
	i = sizeof(sp->b);
	(void)&s.b;
	i = s.m + sp->m + s.b + (*sp).b;
	/* Assignment groups to the right, so sp->b takes 5 first. */
	s.b = sp->b = 5;
	i = s->m;
}
