/* Frames beyond the largest int are reported, and
   offsets past it wrap around without a crash; the text goes to a file
   that nobody reads. */
void g(char *);
struct big { char a[0x7ffffff0]; };
void f(void) { char big[0x7ffffff0]; char b2[0x7ffffff0]; g(big); g(b2); }
void a(struct big *p, void (*h)(int, struct big)) { h(1, *p); }
int c(int x) { return *(&x + 0x1fffffff); }
