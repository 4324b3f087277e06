/* Signed divisions and remainders around the constant 2, truncating toward zero, so q(-3) and
   r(-3) both return -1. */
long long q(long long a) { return a / 2; }
long long r(long long a) { return a % 2; }
long long swapped(long long a) { return 2 / a; }
int half(int a) { return a / 2; }
long long g(long long);
long long calls(long long a) { return g(a) / 2; }
