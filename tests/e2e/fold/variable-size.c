/* Uses a variable in file-scope array bounds and in an enumerator. */
int n;
int a[n];
int b[n + 1 - n];
enum { E = sizeof(int), F = n };
