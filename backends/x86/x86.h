// x86.h: what the two x86 records share.  Both describe one machine: six
// integer registers, the x87 register stack, an ebp frame with parameters
// above and locals below, and arguments pushed just before each call.  The
// x86/win32 record (win32.cpp) writes MASM; the x86/linux record
// (x86linux/x86linux.cpp) writes AT&T syntax.  Both name the operations
// below (x86.cpp) in their records.
#ifndef X86_H
#define X86_H

#include "ansic.h"

// An operator without its size: the x86 operations treat every size of an
// operator alike.
inline int x86nosize(int op) { return op & 0x3ff; }

// Register numbers; esp (4) and ebp (5) are never allocated.
enum { EAX = 0, ECX = 1, EDX = 2, EBX = 3, ESI = 6, EDI = 7 };

// The register symbols of one record, made by its progbeg.  The word and
// byte registers share number and mask with their dword register.
struct X86Regs {
    Symbol *intreg[32];    // dword registers by number
    Symbol *shortreg[32];  // word registers
    Symbol *charreg[32];   // byte registers, eax to ebx only
    Symbol *fltreg[32];    // the x87 registers, mask 0
    Symbol *intregw, *shortregw, *charregw, *fltregw;
    Symbol *quo;           // eax as the quotient of a division: eax and edx
    Symbol *rem;           // edx as the remainder: eax and edx
    int nstack;            // the x87 stack depth as ckstack counts it
};

extern X86Regs x86win32regs;
extern X86Regs x86linuxregs;

// What both records refuse of the options (their x.refusals).
extern const Refusal x86refusals[];

// progbeg's steps: the host's byte order, the registers, wildcards and
// allocation masks (att selects the AT&T names), and quo and rem.
void x86swapwords(void);
void x86setregs(X86Regs *r, int att);
void x86setmuldiv(X86Regs *r, int att);

// The register map of a record: the wildcard for a value of the suffix
// and size of opkind, or null.  The code generator asks it of nearly every
// node, so it is written here, where the records' rmap can inline it.
inline Symbol *x86rmap(const X86Regs *r, int opkind) {
    switch (optype(opkind)) {
    case F:
        return r->fltregw;
    case I:
    case U:
        if (opsize(opkind) == 1)
            return r->charregw;
        if (opsize(opkind) == 2)
            return r->shortregw;
        return r->intregw;
    case P:
    case B:
        return r->intregw;
    }
    return nullptr;
}

// Whether the count of shift p is an immediate that the grammars print as
// such: a CNSTI from 0 to 31, or a temporary that caches one.  Any other
// count is computed into ecx.
int x86constcount(Node *p);

// The x87 depth after instruction p, from depth n.
inline int ckstack(Node *p, int n) {
    for (int i = 0; i < 3 && p->x.kids[i] != nullptr; i++)
        if (optype(p->x.kids[i]->op) == F)
            n--;
    if (optype(p->op) == F && p->count > 0)
        n++;
    if (n > 8)
        report_error("expression too complicated\n");
    if (gentrace)
        print_to_stream(stderr, "(ckstack(%x)=%d)\n", (unsigned)(uintptr_t)p, n);
    assert(n >= 0);
    return n;
}

// The cost of a read-modify-write rule at ASGN p: 3 when the address
// stored to is the very tree loaded from, else 32767.
int rmwcost(Node *p);
int treesequal(Node *a, Node *b);

// The record operations that both records share: local, address and doarg,
// and the block-copy slots, which the grammars never reach ("rep movsb").
void x86local(Symbol *p);
void x86address(Symbol *p, Symbol *q, int n);
void x86doarg(Node *p);
void x86blkfetch(int k, int off, int reg, int tmp);
void x86blkstore(int k, int off, int reg, int tmp);
void x86blkloop(int dreg, int doff, int sreg, int soff, int size, int tmps[]);

// The targeting and clobbers on which the records agree (block copies,
// calls, returns, unsigned multiplication, floating comparisons, and the x87
// depth check); each record's targetnode and spillclobbers add the rest.
// The operators that the records' targetnode looks at, their targetops:
// these below, division, remainder and the shifts.
constexpr unsigned long long x86targetops = opbit(ARG) | opbit(ASGN) | opbit(CVF) |
                                            opbit(CALL) | opbit(RET) | opbit(MUL) |
                                            opbit(DIV) | opbit(MOD) | opbit(LSH) | opbit(RSH);

inline void x86targetnode(const X86Regs *r, Node *p) {
    assert(p);
    switch (x86nosize(p->op)) {
    case ARGB:
        targetkid(p->kids[0], 0, r->intreg[ESI]);
        break;
    case ASGNB:
        targetkid(p, 0, r->intreg[EDI]);
        targetkid(p->kids[1], 0, r->intreg[ESI]);
        break;
    case CVFI:
    case CALLI:
    case CALLU:
    case CALLP:
        setresultreg(p, r->intreg[EAX]);
        break;
    case RETI:
    case RETU:
    case RETP:
        targetkid(p, 0, r->intreg[EAX]);
        break;
    case MULU:
        setresultreg(p, r->quo);
        targetkid(p, 0, r->intreg[EAX]);
        break;
    }
}

inline void x86spillclobbers(X86Regs *r, Node *p) {
    assert(p);
    r->nstack = ckstack(p, r->nstack);
    switch (x86nosize(p->op)) {
    case ARGB:
    case ASGNB:
        spillregs(0xC2, IREG, p);
        break;
    case CALLF:
        spillregs(0x07, IREG, p);
        break;
    case CALLV:
        // A void call has no result register, yet the callee may leave
        // anything in eax.
        spillregs(0x07, IREG, p);
        break;
    case CALLI:
    case CALLU:
    case CALLP:
        spillregs(0x06, IREG, p);
        break;
    case EQF:
    case GEF:
    case GTF:
    case LEF:
    case LTF:
    case NEF:
        spillregs(0x01, IREG, p);
        break;
    }
}

// The instructions of "#" templates, in MASM (att 0) or AT&T (att 1) form.
void x86emit2(const X86Regs *r, Node *p, int att);

#endif
