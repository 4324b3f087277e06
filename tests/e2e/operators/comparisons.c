/* Compares object, void and function pointers with each other and with 0. */
int *ip;
void *vp;
char *cp;
int (*fp)(void);
int i;
void f(void)
{
	i = ip == vp;
	i = vp != ip;
	i = ip == 0;
	i = 0 == ip;
	i = ip < ip;
	i = ip < vp;
	i = ip == cp;
	i = fp == vp;
	i = fp == 0;
}
