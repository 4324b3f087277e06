/* Narrows long long values to int or char, widens an int, and switches on a long long. */
long long g;
int f(int);
int low(long long x) { return (int)x; }
int plus(long long x) { return (int)x + 1; }
int swapped(long long x) { return 1 + (int)x; }
char byte(long long x) { return (char)x; }
int global(void) { return (int)g; }
int calls(long long x) { return f(1) + (int)x; }
/* The switch compares the full width, so 4294967297, whose low 32 bits equal 1, matches no case
   and returns 0. */
int sw(long long x) { switch (x) { case 1: return 3; case 2: return 4; case 3: return 5; case 4: return 6; } return 0; }
long long widen(int i) { return i; }
