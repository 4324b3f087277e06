/* Calls whose arguments need more than the six Alpha argument registers. After four longs a
   20-byte struct takes three more words, so it straddles registers and stack. */
void f(int, int, int, int, int, int, int);
void d(int, int, int, int, int, int, double, float);
struct s20 { int w[5]; } s;
struct b20 { char c[20]; } b;
void h(long, long, long, long, struct s20);
void k(long, long, long, long, struct b20);
void calls(void) {
    f(1, 2, 3, 4, 5, 6, 7);
    d(1, 2, 3, 4, 5, 6, 1.5, 2.5f);
    h(1, 2, 3, 4, s);
    k(1, 2, 3, 4, b);
}
