/* Defines one zero-initialized int that other translation units can name. */
int x;
