/* Updates one unsigned global in place, each step using the previous result. */
unsigned gu;
void f(void)
{
    gu += 1;
    gu -= 17;
    gu &= 0xffff00ffu;
    gu |= 1;
}
