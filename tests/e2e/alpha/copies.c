/* Struct assignments of 4, 3, 16, 17 and 24 bytes, with alignments ranging from char to long. */
struct h3 { short a; char b; } x3, y3;
struct c3 { char a[3]; } x1, y1;
struct q16 { int a[4]; } x16, y16;
struct q17 { char a[17]; } x17, y17;
struct q24 { long a[3]; } x24, *p24;
void copies(void) {
    x3 = y3;
    x1 = y1;
    x16 = y16;
    x17 = y17;
    *p24 = x24;
}
