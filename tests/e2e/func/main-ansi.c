/* Defines main with its two standard parameters; a null argv adds 1. */
int main(int argc, char **argv)
{
	return argc + (argv == 0);
}
