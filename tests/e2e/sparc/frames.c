/* Frames of 4088 bytes (still a save immediate) and of 4096 bytes (the
   size goes through %g1). */
void use(char *);
void f4088(void) { char buf[3992]; use(buf); }
void f4096(void) { char buf[4000]; use(buf); }
