/* Read-modify-write operators on memory: globals, locals, array elements
   and fields through pointers, with constants and registers; and
   assignments whose load and store addresses differ. */
int printf(const char *, ...);

int g = 10;
unsigned gu = 0xf0f0f0f0u;
int *gp;
int arr[8];
struct S { int a; unsigned b; int *p; } gs;

int main(void) {
    int l = 5, i, n = 3, *p = &l;
    unsigned lu = 7;
    struct S *sp = &gs;
    gp = arr;
    /* Every statement works on the value the previous one stored, so one wrong step shows in the
       print: g is 11 after this line and 538 after the next. */
    g++; g--; g++; ++g; --g;
    g += 5; g -= 2; g &= 0x1e; g |= 0x100; g ^= 0x3; g <<= 2; g >>= 1;
    printf("%d\n", g);
    gu += 1; gu -= 17; gu &= 0xffff00ffu; gu |= 1; gu ^= 0x80000000u; gu <<= n; gu >>= n + 1;
    printf("%x\n", gu);
    g = g + n; g = g - n * 2; g = ~g; g = -g;
    printf("%d\n", g);
    /* p points at l, so the writes through *p must be seen by the later uses of l; the chain ends
       at 25. */
    l += n; l *= 3; l -= 1; *p += 2; *p <<= 1; l = ~l; l = -l; l >>= 1;
    lu += n; lu = lu << 3; lu ^= lu >> 2;
    printf("%d %u\n", l, lu);
    for (i = 0; i < 8; i++)
        arr[i] = i;
    for (i = 0; i < 8; i++) {
        arr[i] += i;
        arr[i] <<= 1;
        gp[i] ^= 5;
        /* Reaches the mirrored element, before its own turn in the first half of the loop and
           after it in the second; arr[0] ends as 7 and arr[7] as 38. */
        arr[7 - i] = arr[7 - i] + 1;
        ++arr[i];
    }
    for (i = 0; i < 8; i++)
        printf("%d ", arr[i]);
    printf("\n");
    gs.a = 1; gs.b = 2; gs.p = &arr[3];
    /* sp->p moves from arr[3] to arr[4] between the two writes, so arr[3] becomes 111 and arr[4]
       is negated to -24. */
    sp->a += 10; sp->b |= 0x10; sp->b <<= 2; *sp->p += 100; sp->p++; *sp->p = -*sp->p;
    sp->a = sp->a - 3; sp->a = ~sp->a; sp->b = sp->b + 1;
    printf("%d %u %d %d\n", gs.a, gs.b, arr[3], arr[4]);
    arr[0] = arr[1] + 1;
    arr[n] = arr[n + 1] - 1;
    printf("%d %d\n", arr[0], arr[3]);
    return 0;
}
