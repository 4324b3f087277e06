/* Calls one static function that is only declared, and leaves another uncalled. */
static int g(void);
static int unused(void);
int f(void)
{
	return g();
}
