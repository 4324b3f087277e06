/* Combines long and int operands in both orders and around calls to g. In callfirst b must outlive
   the call, and in calls both parameters must. */
long g(long);
long band(long a, long b) { return b & a; }
long swapped(long a, long b) { return a & b; }
long bor(long a, int b) { return b | a; }
int narrow(int a, int b) { return b & a; }
long same(long a) { return a; }
long com(long a) { return ~a; }
long callfirst(long a, long b) { return g(a) & b; }
long calllast(long a, long b) { return b & g(a); }
long calls(long a, long b) { g(0); return b & a; }
