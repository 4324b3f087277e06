/* The 13-bit immediates: constants from -4096 to 4091 are operands,
   4092 and unsigned constants are loaded with set; a local at -4096 is
   addressed from %fp, one at -4100 through a register (a load) or %g1 (a
   store); zero is %g0. */
int i;
unsigned u;
void use(char *);
void imm(void) {
    i = i + 4091;
    i = i + 4092;
    i = i + -4096;
    i = i + -4097;
    u = u + 1;
    i = 0;
}
void keep(int *, int *);
int frame(void) {
    char buf[4092];
    use(buf);
    {
        int near, far;
        keep(&near, &far);
        near = 1;
        far = 2;
        return near + far;
    }
}
