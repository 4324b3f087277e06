/* Defines a function returning a structure whose type is still incomplete. */
struct S;
struct S f(void)
{
	return;
}
