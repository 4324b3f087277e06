/* A pair is wanted while a single register of it holds a live value. */
unsigned gu;
int n;
void f(void) { gu += 1; gu -= 17; gu &= 0xffff00ffu; gu |= 1; }
