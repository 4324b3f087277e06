/* Assigns among pointers of different pointees; gaining a qualifier needs no cast. */
int *ip;
char *cp;
const int *cip;
void *vp;
enum E { X } *ep;
volatile int *vip;
void f(void)
{
	ip = cp;
	ip = cip;
	vp = cip;
	cip = ip;
	vp = ip;
	ip = vp;
	ip = 0;
	ip = 1;
	ep = ip;
	ip = ep;
	ip = vip;
	vip = ip;
}
