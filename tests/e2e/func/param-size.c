/* Takes a structure by value while its type is still incomplete. */
struct S;
int f(struct S s)
{
	return 0;
}
