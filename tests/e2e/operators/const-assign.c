/* Assigns to const objects and members; pc itself is const, its target is not. */
const int ci = 1;
const int *cp;
struct C { const int a; } c1, c2;
int *const pc = 0;
void f(void)
{
	ci = 2;
	*cp = 3;
	c1 = c2;
	cp = &ci;
	pc = 0;
	*pc = 4;
}
