/* Halves signed values, truncating toward zero: -7 / 2 is -3, where an arithmetic shift gives -4. */
long q(long a) { return a / 2; }
long r(long a) { return a % 2; }
long swapped(long a) { return 2 / a; }
int half(int a) { return a / 2; }
long g(long);
long calls(long a) { return g(a) / 2; }
