/* The typedef name A stands where a value is expected, once alone and once in an addition. */
typedef int A[];
int x = A;
int *y = A + 1;
