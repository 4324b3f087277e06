/* Enumeration constants around 32767, the largest 16-bit int: Q goes one past it, S lands on it. */
enum { P = 32767, Q };
int cq[Q == 32768 ? 1 : -1];
enum { R = 32766, S };
int cs[sizeof(enum { E }) == 2 ? 1 : -1];
