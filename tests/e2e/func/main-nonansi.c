/* Defines main with a third parameter, a common extension to standard C. */
int main(int argc, char **argv, char **envp)
{
	return argc + (argv == envp);
}
