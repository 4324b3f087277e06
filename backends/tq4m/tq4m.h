// tq4m.h: what the four RCA 1802 grammars take from the hand-written part
// of their back end (tq4m.cpp): the floating-point cost hook and the two
// costs that options set.
#ifndef TQ4M_H
#define TQ4M_H

#include "ansic.h"

// Records that the unit uses floating point, so that progend includes the
// float library; the grammars charge its value, 10, for every float rule.
int tq4mnotefloat(void);

// The cost of the inline multiplication by a constant in tq4mKC and
// tq4mKD: 5, or 15 after "-mulcall".
extern int tq4mmulcost;

// tq4mKC's long-branch mode, 0 to 3, added to the cost of "lbr".
extern int tq4mpixiemode;

#endif
