/* Combines a repeated label, a nameless goto and jumps to undefined labels. */
void f(void)
{
	goto M;
L:	;
L:	;
	goto ;
}
void g(void)
{
	goto N;
	goto N;
}
