// The code generator shared by the tree-grammar back ends: frame layout,
// register bookkeeping, instruction selection, register allocation,
// spilling and template emission.  The bytecode listing shares its frame
// bookkeeping.
#include "ansic.h"

unsigned varregs[2];
unsigned tempregs[2];
int swapwords;
int maxlocaloffset;
int localoffset;
unsigned usedregs[2];
unsigned freeregs[2];
int framesize;
int salign, dalign;
int maxargspace;
int argspace;
int gentrace;

// Sibling blocks reuse one frame area, and the registers given to a block's
// register variables come back at its end.
void genblockbeg(FrameMark *e) {
    e->savedoffset = localoffset;
    e->savedfree[IREG] = freeregs[IREG];
    e->savedfree[FPREG] = freeregs[FPREG];
}

void genblockend(FrameMark *e) {
    if (localoffset > maxlocaloffset)
        maxlocaloffset = localoffset;
    localoffset = e->savedoffset;
    freeregs[IREG] = e->savedfree[IREG];
    freeregs[FPREG] = e->savedfree[FPREG];
}
