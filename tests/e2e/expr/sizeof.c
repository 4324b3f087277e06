/* Applies sizeof to objects, functions, void, incomplete types and type names; arrays do not decay
   under it. */
int a[10];
int f(void);
struct T;
struct T *tp;
void v(void);
void g(void)
{
	unsigned long n;
	n = sizeof a;
	n = sizeof f;
	n = sizeof(void);
	n = sizeof *tp;
	n = sizeof(struct T);
	n = sizeof(int[3]) + sizeof(a) + sizeof a[0] + sizeof(char *);
	n = sizeof v();
	n = sizeof(f);
	n = sizeof(int());
}
