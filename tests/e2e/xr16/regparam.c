/* Returns long parameters; in rl, a must survive the call to v0. */
void v0(void);
long rl(register long a) { v0(); return a; }
long keep(long a, int b) { return a; }
