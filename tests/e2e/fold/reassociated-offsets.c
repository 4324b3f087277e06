/* Compares q with the address just past the 8 bytes of label. */
struct s { int a, b; char label[8]; };
int f(struct s *p, char *q) { return q < p->label + sizeof p->label; }
