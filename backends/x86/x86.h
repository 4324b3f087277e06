// x86.h: what the two x86 records share.  Both describe one machine: six
// integer registers, the x87 register stack, an ebp frame with parameters
// above and locals below, and arguments pushed just before each call.  The
// x86/win32 record (x86.cpp) writes MASM; the x86/linux record
// (x86linux/x86linux.cpp) writes AT&T syntax and takes address, local,
// doarg and the block-copy slots from the x86/win32 record.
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
// and size of opkind, or null.
Symbol *x86rmap(const X86Regs *r, int opkind);

// Whether the count of shift p is an immediate that the grammars print as
// such: a CNSTI from 0 to 31, or a temporary that caches one.  Any other
// count is computed into ecx.
int x86constcount(Node *p);

// The x87 depth after instruction p, from depth n.
int ckstack(Node *p, int n);

// The cost of a read-modify-write rule at ASGN p: 3 when the address
// stored to is the very tree loaded from, else 32767.
int rmwcost(Node *p);
int treesequal(Node *a, Node *b);

// The instructions of "#" templates, in MASM (att 0) or AT&T (att 1) form.
void x86emit2(const X86Regs *r, Node *p, int att);

// The MASM output of the x86/win32 record (win32.cpp).
namespace win32 {
void progbeg(int argc, char *argv[]);
void progend(void);
void segment(int s);
void namesymbol(Symbol *p);
void function(Symbol *f, Symbol *caller[], Symbol *callee[], int ncalls);
void defconst(int suffix, int size, Value v);
void defaddress(Symbol *p);
void defstring(int len, const char *s);
void space(int n);
void global(Symbol *p);
void export_(Symbol *p);
void import(Symbol *p);
}  // namespace win32

#endif
