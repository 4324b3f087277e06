/* Narrows long values to int or char, alone and on either side of a sum. */
long g;
int f(int);
int low(long x) { return (int)x; }
int plus(long x) { return (int)x + 1; }
int swapped(long x) { return 1 + (int)x; }
char byte(long x) { return (char)x; }
int global(void) { return (int)g; }
/* If the call is evaluated first, x has to survive it. */
int calls(long x) { return f(1) + (int)x; }
int sw(long x) { switch (x) { case 1: return 3; case 2: return 4; case 3: return 5; case 4: return 6; } return 0; }
long widen(int i) { return i; }
