/* Structure copies: 12 bytes unrolled; 40 bytes by the loop of 8-byte
   chunks, backwards from the end; 4100 bytes, whose end goes through set,
   with a 4-byte tail; 6 bytes aligned to 2: four bytes one by one (words
   need an alignment of 4), then a half. */
struct s12 { int a[3]; } p12, q12;
struct s40 { int a[10]; } p40, q40;
struct big { int a[1025]; } pb, qb;
struct s6 { short a[3]; } p6, q6;
void copy(void) {
    p12 = q12;
    p40 = q40;
    pb = qb;
    p6 = q6;
}
