/* Initializers inside parameter lists refer to n, m and r, which nothing above declares. */
int f(int a, int b = n);
int g(int c = m);
int k(i)(int = r, -);
