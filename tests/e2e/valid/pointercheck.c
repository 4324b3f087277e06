/* f reads and writes ints through global pointers, so p and sp must point at suitable objects
   before it is called. */
struct S { int m, n; int arr[3]; } *sp, s;
int *p, a[4], i;
/* sizeof does not evaluate its operand, so neither pointer is followed here; with 4-byte ints the
   array has one element. */
int k[sizeof(*p) == 4 && sizeof p[1] == 4 && sizeof sp->n == 4];
void f(void)
{
	i = *p;
	i = p[i];
	i = sp->n;
	p = &*p;
	i = a[2];
	*p = 1;
	p[1] = sp->m;
	i = (*sp).n;
	i = sp->arr[1] + s.n + *(p + i);
	p = p + 1;
	i = 1[p] + 2[a];
	switch (i) { case sizeof(*p): i = 0; }
}
