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

// ------------------------------------------------ cost hooks of the matchers
// The generated labellers call these with the node being labelled; their
// values are costs, 0x7fff being infinite.

// A read of a temporary that caches a constant or an address can be
// recomputed instead of read from its register.
int recomputable(Node *p) {
    assert(p && p->syms[RX]);
    Symbol *t = p->syms[RX];
    if (t->temporary && t->u.t.cse) {
        int op = generic(t->u.t.cse->op);
        if (op == CNST || op == ADDRG || op == ADDRF || op == ADDRL) {
            p->x.recompute = 1;
            return 1;
        }
    }
    return 0;
}

// Register-to-register copies cost 1 and are marked for copy elimination.
int markmove(Node *p) {
    p->x.ismove = 1;
    return 1;
}

// 0 when p's constant, or the frame offset of the variable p addresses,
// lies in [lo, hi].
int inrange(Node *p, int lo, int hi) {
    Symbol *s = p->syms[0];
    if (!s)
        return 0x7fff;
    int op = generic(p->op), suffix = optype(p->op);
    if (op == CNST && suffix == I)
        return s->u.c.value.ival >= lo && s->u.c.value.ival <= hi ? 0 : 0x7fff;
    if (op == CNST && suffix == U)
        return s->u.c.value.uval >= (unsigned)lo && s->u.c.value.uval <= (unsigned)hi ? 0 : 0x7fff;
    if (op == CNST && suffix == P)
        return s->u.c.value.pval == nullptr && lo <= 0 && hi >= 0 ? 0 : 0x7fff;
    if ((op == ADDRF || op == ADDRL) && suffix == P)
        return s->x.offset >= lo && s->x.offset <= hi ? 0 : 0x7fff;
    return 0x7fff;
}
