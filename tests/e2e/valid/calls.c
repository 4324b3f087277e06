/* test calls declared functions with constants, structures by value, nested calls, returned
   function pointers and variable arguments. i and s carry results from one statement to the next,
   so their order decides what is passed. */
struct S { int a, b; };
int f(char c, short s, float fl, double d, long l, unsigned char uc);
struct S g(struct S s, int n);
int v(const char *fmt, ...);
void h(void);
int (*pick(int n))(int);
int old();
enum color { RED, GREEN };
int takes_enum(enum color);
int takes_ptr(const void *p, const char *q);

void test(int n, struct S byval)
{
	struct S s;
	char *str = "x";
	int i = f(1, 2, 3, 4, 5, 6);
	s.a = 1; s.b = n;
	s = g(s, i);
	s = g(byval, n);
	i = g(g(s, 1), 2).b;
	i = v("%d %s %f", i, str, 1.5f);
	h();
	i = pick(1)(2);
	i = (*pick(2))(3);
	i = f(f(1, 2, 3, 4, 5, 6), i, i, i, i, i);
	i = v(str, g(s, i), s, 'c', (short)1, 2.0f);
	/* Empty parentheses in the declaration of old leave these arguments unchecked, with only the
	   default promotions applied. */
	i = old(1, 2.0, str, s) + old() + old(g(s, 3));
	i = takes_enum(RED) + takes_enum(1);
	i = takes_ptr(str, str) + takes_ptr(&s, 0) + takes_ptr(0, "lit");
	i = f(n > 0, 'a', n, n, n, n);
}
