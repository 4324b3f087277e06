/* Assigns between int and enum pointers, whose compatibility depends on the enum's type. */
enum E { X } *ep;
int *ip;
void f(void)
{
	ep = ip;
	ip = ep;
}
