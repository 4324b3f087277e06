/* Structures contain themselves or each other by value, and objects of them are initialized. */
struct pair { struct pair q; int x; };
struct pair v = { 1 };
int f(void) { return v.x; }
struct a { struct b y; int z; };
struct b { struct a x; };
struct b w = { 2 };
