/* Conditional expressions mix structures, pointers and arithmetic types, some followed by member
   access. */
struct S { int m; } s, t;
struct T *tp, *tq;
int i, *p;
double d;
void f(void)
{
	i = i ? s : 1;
	p = i ? p : d;
	i = (i ? s : t).m;
	i = (i ? *tp : *tq).m;
	i = i ? i : i ? d : p;
}
