/* Calls through declarators without prototypes, where arguments get the default promotions: char
   and short become int, float becomes double. */
int f();
int g(a, b) char a; double b; { return a + (int)b; }
struct S { int m; } s;
struct T;
struct T *tp;
int a[3];
void v(void);
void w(void)
{
	char c; short sh; float fl;
	int i;
	c = 1; sh = 2; fl = 3;
	i = f(c, sh, fl, a, s, "str", &s, f);
	i = f(v());
	i = g(1);
	i = g(1, 2, 3);
	i = f(*tp);
	/* A function designator turns back into a pointer after each *, so (**f) still calls f. */
	i = (*f)() + (**f)(1);
}
