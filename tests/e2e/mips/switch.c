/* A dense switch jumps through a table: with position-independent code
   the entries are $gp-relative and the jump adds $gp (switch-nopic.args
   compiles it without). */
int sw(int i) {
    switch (i) {
    case 1: return 10;
    case 2: return 20;
    case 3: return 30;
    case 4: return 40;
    }
    return 0;
}
