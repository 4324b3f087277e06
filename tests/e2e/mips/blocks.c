/* Block copies: 20 bytes aligned to 4 through the backward loop, 12
   bytes unrolled, 6 bytes aligned to 1 through the unaligned forms, and a
   12-byte structure passed after two ints: copied to 8($sp), its first two
   words also loaded into $6 and $7. */
struct s20 { int a[5]; } x20, y20;
struct s12 { int a[3]; } x12, y12;
struct s6 { char a[6]; } x6, y6;
void take(int, int, struct s12);
void copies(void) {
    x20 = y20;
    x12 = y12;
    x6 = y6;
    take(1, 2, x12);
}
