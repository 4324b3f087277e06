/* The source itself declares _YYnull, then f dereferences p both directly and through an index. */
int _YYnull;
int *p, i;
void f(void)
{
	i = *p + p[1];
}
