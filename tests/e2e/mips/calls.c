/* Arguments and calls: a double first argument in $f12 with no move, a
   double after an int in $6-$7, a fifth int and floating arguments past
   16 bytes on the stack, a call through a pointer in $25, a call to a
   constant address, and a variadic callee homing $5-$7. */
void f(double);
void g(int, double);
void h(int, int, int, int, int);
void k(int, int, int, int, float, double);
int sum(int a, ...) { return a + *(&a + 1); }
void calls(void (*fp)(int)) {
    f(1.0);
    g(1, 2.0);
    h(1, 2, 3, 4, 5);
    k(1, 2, 3, 4, 5.0f, 6.0);
    fp(7);
    ((void (*)(void))0x400)();
}
