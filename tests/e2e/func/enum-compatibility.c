/* Prototypes an enum parameter, then defines it in the old style as int. */
enum E { A, B };
int g(enum E);
int g(e)
int e;
{
	return e;
}
