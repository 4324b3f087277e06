/* Defines L twice, each time directly before a jump to the next label. */
void m(void)
{
L:	goto M;
M:	;
L:	goto N;
N:	;
}
