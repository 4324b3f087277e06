/* Does pointer arithmetic on void and on a structure of unknown size. */
void *vp;
struct T *tp;
int i;
void f(void)
{
	vp = vp + 1;
	vp = 1 + vp;
	tp = tp - 1;
	i = tp - tp;
	tp = tp + 0;
}
