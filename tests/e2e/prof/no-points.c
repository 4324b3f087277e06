/* Uses && and || in constant expressions alone, all with the value 1. */
enum { A = 1 && 2, B = 0 || 1 };
int a[1 && 2];
