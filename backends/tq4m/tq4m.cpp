// tq4m.cpp: the four RCA 1802 back ends, tq4mKA, tq4mKB, tq4mKC and tq4mKD.
// They write macro-assembler text for the 1802 (and the 1805): sixteen
// 16-bit registers, 16-bit pointers, big-endian data.  Nearly every line is
// a call of a macro from the include library that the file's header and
// trailer name.  The four share one design, kept here once; `variant`
// tells them apart where they differ (options, header, markers, frame
// operands, segments, trailer), and each has its own grammar
// (tq4mK?.grammar) and record.
//
// Registers: R2 is the stack pointer "sp"; R12 and R13 carry the first 4
// bytes of arguments, R15 2-byte results, the pair R12:R13 ("p1p2") 4-byte
// and float results; R8-R11 are temporaries and R0, R1, R6, R7 register
// variables.  Floats live in integer register pairs and are computed by
// run-time routines.
//
// The frame, with sp after the prologue pointing at the first free byte:
// outgoing arguments at sp+1 on, then the saved registers, then the locals
// and spill slots, then 2 bytes that the frame size counts but the prologue
// leaves alone, then the incoming parameters.  Frame operands are written
// "(k+1)" (tq4mKB: "(k)").
#include "tq4m/tq4m.h"
#include "xr16/xr16.h"

#include "tq4mKA_matcher.h"
#include "tq4mKB_matcher.h"
#include "tq4mKC_matcher.h"
#include "tq4mKD_matcher.h"

#include <bit>
#include <climits>
#include <ctime>

// Starts at 5; -mulcall raises it to 15, in tq4mKC and tq4mKD only. It stands outside the unnamed
// namespace, so other source files can read it.
int tq4mmulcost = 5;
// 0 is the plain mode; -pixie, -pixie2 and -pixie3 set 1, 2 and 3, and only tq4mKC's options do
// so. The value picks the prologue include and the register masks, and 3 also makes gen refuse
// four-byte values.
int tq4mpixiemode = 0;

namespace {

constexpr int SPREG = 2;  // the stack-pointer register

// The copy temporaries handed to copyblock.
int copytemps[3] = {1, 9, 10};

// Each record's start-up wrapper sets this before it calls progbeg, because option parsing, the
// header and the register masks already depend on it.
char variant;  // 'A', 'B', 'C' or 'D'

// Indexed by register number. progbeg fills only the entries 0 to 15, and in the pair tables only
// the even ones; a pair entry stands for its own register and the one above, so longpairs[8] is
// R8:R9. The other entries stay null.
Symbol *intregs[32], *longpairs[32], *floatpairs[32];
Symbol *intwild, *longwild, *floatwild;
Symbol *p1p2, *blockbase;

// The segment chosen last; space consults it to decide whether zero bytes have to be written.
int cursegment;
// The position of the next argument within the call being prepared, counted by doarg and stored in
// the node for argumentreg.
int argcounter;
// Raised by rmap and by tq4mnotefloat as soon as a float turns up. Nothing clears it, so at the
// end progend knows whether the float run time has to be included.
bool floatused;

// Option state.
bool volatileopt;
// In tq4mKA and tq4mKD this gives R4 and R5 to variables and adds a cpu line to the header; in
// tq4mKC it only adds the cpu line.
bool cpu1805;
// Points into the argument string after "-env=", with no copy taken; null when the option is
// absent.
const char *envprefix;
int elfos;

// "+1" in every frame operand but tq4mKB's.
const char *frameplus(void) { return variant == 'B' ? "" : "+1"; }

// Has a side effect besides its answer: asking for a float's register class also notes that the
// program uses floats, so that the trailer includes their run time.
Symbol *rmap(int opkind) {
    if (optype(opkind) == F)
        tq4mnotefloat();
    return xr16wildcard(opkind, intwild, longwild, floatwild);
}

// The register that carries an argument or parameter at offset, or null
// when it travels in memory.
Symbol *argumentreg(int argno, int offset, int suffix, int size) {
    // Asked by targetnode and emit2 for arguments and by function for parameters, so that caller
    // and callee agree on where a value travels. Offsets are even because doarg and function both
    // lay arguments out in units of at least 2 bytes.
    assert((offset & 1) == 0);
    // Only values lying wholly within the first 4 bytes travel in registers. An int at offset 2
    // ends at 4 and qualifies; a four-byte value at offset 2 would end at 6 and goes to memory
    // whole, never half and half.
    if (offset + size > 4 || !(suffix == F || suffix == I || suffix == U || suffix == P))
        return nullptr;
    if (argno == 0 && size == 4)
        return p1p2;
    // Offset 0 gives R12 and offset 2 gives R13. A one-byte value takes a whole register in the
    // same way.
    return intregs[12 + offset / 2];
}

// ------------------------------------------------------------- symbols

void address(Symbol *p, Symbol *q, int n) {
    // A symbol with static storage is addressed by label, so the offset is added as text: _a with
    // 4 gives _a+4. A negative n brings its own minus sign, hence the empty string in that case.
    if (q->scope == GLOBAL || q->sclass == STATIC || q->sclass == EXTERN)
        p->x.name = format_to_interned_string("%s%s%D", q->x.name, n >= 0 ? "+" : "", n);
    else {
        // The sum is formed in a wider type so that an overflow is caught by the assertion instead
        // of wrapping into a wrong frame offset.
        long long off = (long long)q->x.offset + n;
        assert(off <= INT_MAX && off >= INT_MIN);
        p->x.offset = (int)off;
        p->x.name = intern_decimal(p->x.offset);
    }
}

// The order of the tests matters. A static inside a function gets a fresh numbered label first, so
// that statics of the same name in two functions stay apart; generated symbols come before the
// global test, so that they get an L name and not an underscore.
void namesymbol(Symbol *p) {
    if (p->scope >= LOCAL && p->sclass == STATIC)
        p->x.name = format_to_interned_string("L%d", reserve_label_numbers(1));
    else if (p->generated)
        p->x.name = prefixed_symbol_name(p, "L", p->name);
    else if (p->scope == GLOBAL || p->sclass == EXTERN)
        p->x.name = format_to_interned_string("_%s", p->name);
    else {
        // What is left keeps its own name. For constants that name is used directly as the operand
        // text, which suits only integers and pointers.
        assert(p->scope != CONSTANTS || isint(p->type) || isptr(p->type));
        p->x.name = p->name;
    }
}

// A register is tried first, of the class rmap names for the type; only when none is granted does
// the variable get a place in the frame.
void local(Symbol *p) {
    if (!tryregvar(p, rmap(type_suffix_code(p->type))))
        allocauto(p);
}

void doarg(Node *p) {
    // No argument space taken yet means that this is the first argument of a call, so the
    // numbering starts again at 0.
    if (argspace == 0)
        argcounter = 0;
    p->x.argnum = (short)argcounter++;
    int align = p->syms[1]->u.c.value.ival;
    // Every argument is aligned to at least 2 bytes, which keeps the offsets even as argumentreg
    // demands. A char followed by an int gets offsets 0 and 2, and so R12 and R13. The offset is
    // left in syms[2], where targetnode and emit2 read it.
    p->syms[2] = int_constant_symbol(allocarg(align > 2 ? align : 2, p->syms[0]->u.c.value.ival));
}

// ---------------------------------------------------------------- data

void defaddress(Symbol *p) { print_to_output("\tdw %s\n", p->x.name); }

void defconst(int suffix, int size, Value v) {
    if (suffix == F && size == 4) {
        // Every floating type here has 4 bytes, so the value is first rounded to float and its bit
        // pattern is written as one hexadecimal number: 1.0 becomes 0x3f800000. Going through
        // memcpy copies the bits without converting the value.
        float f = (float)v.dval;
        unsigned bits;
        memcpy(&bits, &f, sizeof bits);
        print_to_output("\tdd 0x%x\n", bits);
    } else if (suffix == P)
        print_to_output("\tdw %u\n", (unsigned)v.uval);
    else if (size == 1)
        print_to_output(suffix == I ? "\tdb %d\n" : "\tdb %u\n", (unsigned)v.uval);
    else if (size == 2)
        print_to_output(suffix == I ? "\tdw %d\n" : "\tdw %u\n", (unsigned)v.uval);
    else if (size == 4)
        print_to_output(suffix == I ? "\tdd %d\n" : "\tdd %u\n", (unsigned)v.uval);
}

void defstring(int len, const char *s) { output_byte_lines("\tdb ", len, s); }

// Neither exported nor imported names get a directive; the label that global writes is all that
// appears for a definition.
void export_(Symbol *) {}

void import(Symbol *) {}

// tq4mKC and tq4mKD reserve zeroed storage with a macro, while the other two write the zero bytes
// out as data.
void bssline(int n) {
    if (variant == 'C' || variant == 'D')
        print_to_output("\tglobss %d; define global BSS\n", n);
    else
        print_to_output("\tdb %d dup (0); zerofill global\n", n);
}

// For the BSS segment this writes the storage as well as the label, which is why space stays
// silent there; for the other segments the data directives follow from later calls.
void global(Symbol *p) {
    if (p->type->align > 1)
        print_to_output("\talign %d\n", p->type->align);
    print_to_output("%s:\n", p->x.name);
    if (p->u.seg == SEG_BSS) {
        int n = p->type->size;
        if (n < 1000)
            bssline(n);
        else {
            for (; n > 1000; n -= 1000)
                bssline(1000);
            if (n > 0)
                bssline(n);
        }
    }
}

// Only tq4mKC and tq4mKD keep two areas: code and literals go to one, data and zeroed storage to
// the other. tq4mKA and tq4mKB write no directive, but the segment is recorded for all four.
void segment(int s) {
    if (variant == 'C' || variant == 'D') {
        if (s == SEG_CODE || s == SEG_LIT)
            output_string("\torgc\n");
        else if (s == SEG_BSS || s == SEG_DATA)
            output_string("\torgd\n");
    }
    cursegment = s;
}

void space(int n) {
    // In the BSS segment global has already reserved the whole object, so writing zeros here as
    // well would allot it twice.
    if (cursegment != SEG_BSS)
        print_to_output("\tdb %d dup(0) ;zerofill\n", n);
}

// ----------------------------------------------------------- debugging

void dbginit(const char *, int, char *[]) {}
void dbgline(SourcePos *) {}
void dbgsymbol(Symbol *) {}

// ----------------------------------------------------------- targeting

void targetnode(Node *p) {
    assert(p);
    int size = opsize(p->op);
    // The size is left out of op, so that one case serves all widths; it is looked at separately
    // where it matters.
    int op = generic(p->op) + optype(p->op);
    switch (op) {
    case ARG + F:
    case ARG + I:
    case ARG + U:
    case ARG + P: {
        // An argument that travels in a register is computed straight into it. A null answer
        // leaves the operand in whatever register it gets, and emit2 then stores it into the
        // outgoing area.
        Symbol *r = argumentreg(p->x.argnum, p->syms[2]->u.c.value.ival, optype(p->op), size);
        if (r != nullptr)
            targetkid(p, 0, r);
        break;
    }
    case ARG + B:
    case ASGN + B:
        // The source address takes R8 and the two registers above it.
        // Under -pixie3 R8 holds variables and only R9-R11 are left for
        // temporaries, so the address goes wherever it is computed (the
        // copy macro is told both registers).
        if (variant == 'C' && tq4mpixiemode == 3)
            break;
        if (generic(p->op) == ARG)
            targetkid(p->kids[0], 0, blockbase);
        else
            targetkid(p->kids[1], 0, blockbase);
        break;
    // Conversions between four-byte integers and floats work in place in R8:R9. Both sides are
    // named through the long pair, which covers the same registers as the float pair.
    case CVI + F:
    case CVF + I:
        setresultreg(p, longpairs[8]);
        targetkid(p, 0, longpairs[8]);
        break;
    case CALL + F:
        setresultreg(p, floatpairs[12]);
        break;
    case CALL + I:
    case CALL + U:
    case CALL + P:
        // Results shorter than 4 bytes come back in R15, four-byte ones in R12:R13.
        setresultreg(p, size < 4 ? intregs[15] : longpairs[12]);
        break;
    case RET + I:
    case RET + U:
    case RET + P:
        // Only short results are steered into R15 here. A four-byte value or a float is computed
        // anywhere, and emit2 copies it to p1p2 at the return.
        if (size < 4)
            targetkid(p, 0, intregs[15]);
        break;
    case ADD + F:
    case SUB + F:
    case MUL + F:
    case DIV + F:
    case MUL + I:
    case MUL + U:
    case DIV + I:
    case DIV + U:
    case MOD + I:
    case MOD + U:
        // These operators follow the registers of the run-time routines. Two-byte operands go to
        // R12 and R13 with the result in R15; four-byte ones, floats among them, go to R8:R9 and
        // R10:R11 with the result in R8:R9. The inline multiplication in emitconstmul names R13
        // and R15 itself, so the two places must change together.
        if (size < 4) {
            setresultreg(p, intregs[15]);
            targetkid(p, 0, intregs[12]);
            targetkid(p, 1, intregs[13]);
        } else {
            setresultreg(p, longpairs[8]);
            targetkid(p, 0, longpairs[8]);
            targetkid(p, 1, longpairs[10]);
        }
        break;
    }
}

// Each mask has one bit per register: 0x0f00 is the temporaries R8 to R11, and 0x8f00 adds R15.
// Integer and pointer calls leave R15 out because it can carry their result, which must not be
// treated as an old value to save.
void spillclobbers(Node *p) {
    assert(p);
    switch (generic(p->op) + optype(p->op)) {
    case CALL + F:
    case CALL + V:
        spillregs(0x8f00, IREG, p);
        break;
    case CALL + I:
    case CALL + U:
    case CALL + P:
        spillregs(0x0f00, IREG, p);
        break;
    }
}

// -------------------------------------------- one-byte operators of tq4mKD

// tq4mKD's grammar has no rule for some one-byte operators (BCOM, unsigned
// BXOR, DIV, MOD, GT and LT) and covers others only with a constant right
// operand (LSH, signed RSH, unsigned BAND, BOR, signed BXOR); it has no
// conversion of a float to a one-byte int and none of a one-byte unsigned
// to a pointer.  Such nodes are computed in two bytes: the operands are
// widened by their own signedness and the result narrowed back, which the
// two-byte rules cover.  Converting a one-byte int to float widens it to
// two bytes first, so that emit2 extends it to four.

Node *widenkid(Node *p, int n) {
    Node *k = p->kids[n];
    // The operand's own signedness decides how it is extended, not the operator's: a signed -1
    // becomes 0xffff, while an unsigned 255 becomes 0x00ff.
    int suffix = optype(k->op) == U ? U : I;
    // In these operator codes the operand size sits from bit 10 up, so 2 << 10 means a two-byte
    // result; the symbol holding 1 is the size converted from. For an unsigned operand the
    // operator is replaced just below by the unsigned conversion.
    Node *w = make_node(CVI + suffix + (2 << 10), k, nullptr, int_constant_symbol(1));
    if (suffix == U)
        w->op = (short)(CVU + U + (2 << 10));
    // Use counts are kept by hand: w takes p's place as the user of k, and p is the single user of
    // w.
    k->count--;
    w->count = 1;
    p->kids[n] = w;
    return w;
}

// Turns p, a one-byte operator node, into its two-byte form under a
// conversion back to one byte.
void computewide(Node *p) {
    // The complement of the unsigned byte 0x0f shows the effect: it is widened to 0x000f,
    // complemented to 0xfff0 and narrowed back to 0xf0. The high byte produced by the wider
    // operation is dropped by the conversion.
    int suffix = optype(p->op);
    Node *wide = make_node(generic(p->op) + suffix + (2 << 10), p->kids[0], p->kids[1], p->syms[0]);
    wide->count = 1;
    for (int i = 0; i < 2; i++)
        if (wide->kids[i] != nullptr) {
            wide->kids[i]->count--;
            widenkid(wide, i);
        }
    // p itself is overwritten to become the narrowing conversion, with the new two-byte node below
    // it. Whatever pointed to p, a parent or the forest's list, therefore needs no change.
    p->op = (short)((suffix == U ? CVU + U : CVI + I) + (1 << 10));
    p->kids[0] = wide;
    p->kids[1] = nullptr;
    p->syms[0] = int_constant_symbol(2);
}

void widenbytes(Node *p) {
    if (p == nullptr)
        return;
    // Operands come before their operator. A nested one-byte operator has by then become a
    // conversion that still yields one byte, so the operator above can widen it like any other
    // operand, and the nodes added here are not visited again.
    widenbytes(p->kids[0]);
    widenbytes(p->kids[1]);
    int op = generic(p->op), suffix = optype(p->op), size = opsize(p->op);
    // True only when there is a right operand and it is not a constant, which is what separates
    // the forms the grammar covers from those it does not.
    bool varcount = p->kids[1] != nullptr && generic(p->kids[1]->op) != CNST;
    if (size == 1 && (suffix == I || suffix == U)) {
        switch (op) {
        case BCOM:
        case DIV:
        case MOD:
            computewide(p);
            return;
        case BXOR:
            if (suffix == U || varcount)
                computewide(p);
            return;
        case LSH:
        case BOR:
            if (varcount)
                computewide(p);
            return;
        case RSH:
            if (suffix == I && varcount)
                computewide(p);
            return;
        case BAND:
            if (suffix == U && varcount)
                computewide(p);
            return;
        // A float reaches one byte in two steps: a new node converts it to a two-byte int, and p
        // turns into the narrowing from 2 bytes to 1.
        case CVF: {
            Node *wide = make_node(CVF + I + (2 << 10), p->kids[0], nullptr, p->syms[0]);
            wide->count = 1;
            p->kids[0]->count--;
            p->op = (short)(CVI + I + (1 << 10));
            p->kids[0] = wide;
            p->syms[0] = int_constant_symbol(2);
            return;
        }
        }
    }
    // A comparison matches no case above, so it arrives here even with size 1. Both operands are
    // widened with zeros, so that 200 against 100 is compared as 0x00c8 against 0x0064. A
    // comparison yields a branch and not a value, so nothing has to be narrowed afterwards.
    if ((op == GT || op == LT) && suffix == U && p->kids[0] != nullptr &&
        opsize(p->kids[0]->op) == 1) {
        p->op = (short)(op + U + (2 << 10));
        widenkid(p, 0);
        widenkid(p, 1);
    } else if (op == CVU && suffix == P && p->syms[0] != nullptr && p->syms[0]->u.c.value.ival == 1)
        p->op = (short)(CVU + U + (size << 10));
    else if (op == CVI && suffix == F && opsize(p->kids[0]->op) == 1)
        widenkid(p, 0);
}

// Whether a tree holds a four-byte integer or float value.
bool haswide(Node *p) {
    // Looks at each node and not just the root, since a two-byte result can be computed from
    // four-byte operands. Pointers and blocks are not counted.
    if (p == nullptr)
        return false;
    int suffix = optype(p->op);
    if (opsize(p->op) == 4 && (suffix == I || suffix == U || suffix == F))
        return true;
    return haswide(p->kids[0]) || haswide(p->kids[1]);
}

Node *gen(Node *forest) {
    if (variant == 'C' && tq4mpixiemode == 3)
        // R8 holds a variable and R9-R11 are the only temporaries, so no
        // second pair is left for four-byte values.
        for (Node *p = forest; p != nullptr; p = p->link)
            if (haswide(p)) {
                // The whole forest is dropped after the error, so instruction selection never sees
                // a tree for which the registers cannot suffice.
                report_error("four-byte values cannot be computed with -pixie3\n");
                return nullptr;
            }
    // The rewriting must come before geninsts, which chooses the rules and would find none for the
    // one-byte operators concerned.
    if (variant == 'D')
        for (Node *p = forest; p != nullptr; p = p->link)
            widenbytes(p);
    return geninsts(forest);
}

// A narrowing copy of a four-byte value takes the low-order word, which the
// pair's second register holds: the first holds the word at the lower
// address.  The copy's template names its operand's register, so the
// operand is shown to the copy as that second register, which is also the
// source that the emitter's copy elimination sees.
void emitforest(Node *forest) {
    // Walks the instructions in the order in which they will be written. Only a copy that is
    // narrower than its operand matters, and only when that operand is an instruction with its own
    // result register.
    for (Node *p = forest; p != nullptr; p = p->x.nextinst) {
        Node *k = p->kids[0];
        if (generic(p->op) != LOAD || k == nullptr || opsize(k->op) <= opsize(p->op) ||
            k->x.inst == 0 || p->x.kids[0] != k)
            continue;
        Symbol *r = k->syms[RX];
        // The register's mask must have exactly two bits, that is, be a pair; otherwise there is
        // no second register to point at.
        if (r == nullptr || r->x.regnode == nullptr || std::popcount(r->x.regnode->mask) != 2)
            continue;
        // The operand is duplicated because its own instruction must still be written with the
        // whole pair as its result; only the copy below sees the changed register. With 0x00012345
        // in R8:R9, R8 holds 0x0001 and R9 holds 0x2345, and R9 is what the copy reads.
        Node *low = (Node *)arena_allocate(sizeof *low, ARENA_FUNC);
        *low = *k;
        low->syms[RX] = intregs[r->x.regnode->number + 1];
        // Marked as already written, since the duplicate only lends its register name and the
        // value comes from the original node.
        low->x.written = 1;
        p->kids[0] = p->x.kids[0] = low;
    }
    emitinsts(forest);
}

// ------------------------------------------------------- block copies

void blkfetch(int size, int off, int reg, int tmp) {
    fprintf(stderr, "blkfetch(size=%d,off=%d,reg=%d,tmp=%d,salign=%d\n", size, off, reg, tmp, salign);
    assert(size == 1 || size == 2);
    if (size == 1)
        print_to_output("lb r%d,%d(r%d)\n", tmp, off, reg);
    else
        print_to_output("lw r%d,%d(r%d)\n", tmp, off, reg);
}

void blkstore(int size, int off, int reg, int tmp) {
    assert(size == 1 || size == 2);
    if (size == 1)
        print_to_output("sb r%d,%d(r%d);blkstore\\n", tmp, off, reg);
    else
        print_to_output("blkstore sw r%d,%d(r%d);blkstore\n", tmp, off, reg);
}

// Copies from the top down. Both pointers move up by the size rounded down to 8, the odd tail is
// copied there, and the loop then steps back 8 bytes at a time until the third temporary reaches
// dreg again. For 20 bytes the tail of 4 is copied at 16, then the blocks at 8 and at 0. sreg is
// changed in place but ends at its starting value.
void blkloop(int dreg, int doff, int sreg, int soff, int size, int tmps[]) {
    int lab = reserve_label_numbers(1);
    print_to_output("addi R%d,R%d,%d\n", sreg, sreg, size & ~7);
    print_to_output("addi R%d,R%d,%d\n", tmps[2], dreg, size & ~7);
    copyblock(tmps[2], doff, sreg, soff, size & 7, tmps);
    print_to_output("L%d:\n", lab);
    print_to_output("addi r%d,r%d,%d\n", sreg, sreg, -8);
    print_to_output("addi r%d,r%d,%d\n", tmps[2], tmps[2], -8);
    copyblock(tmps[2], doff, sreg, soff, 8, tmps);
    print_to_output("cmp r%d,r%d\nbltu L%d\n", dreg, tmps[2], lab);
}

// --------------------------------------------------------------- emit2

// R15 := R13 * n by shifts and adds; R13 is shifted in place.
void emitconstmul(int n) {
    print_to_output("\t;inline multiplication by a constant %d\n", n);
    // Bit 0 of n decides whether the sum starts as R13 or as zero; each further bit costs one
    // shift, and an addition if it is set. For n = 10 the sum starts at 0, the loop adds 2 times
    // and 8 times the operand and skips 4 times.
    if (n & 1)
        output_string("\tcpy2 R15,R13\n");
    else
        output_string("\tld2z R15\n");
    // Unsigned, so that the right shift brings in zeros and the loop also ends for a negative n.
    // The product is right modulo 65536, which is all a two-byte result holds.
    for (unsigned m = (unsigned)n >> 1; m != 0; m >>= 1) {
        output_string("\tshl2I\tR13,1\n");
        if (m & 1)
            output_string("\talu2 R15,R15,R13,add,adc\n");
    }
}

void emit2(Node *p) {
    int size = opsize(p->op);
    switch (generic(p->op) + optype(p->op)) {
    case MUL + I:
    case MUL + U:
        assert(opsize(p->op) == 2);
        // Only a multiplication with its constant on the left is expanded inline, and only for two
        // bytes; targetnode has put the other operand in R13 and expects the result in R15.
        assert(generic(p->kids[0]->op) == CNST);
        emitconstmul(p->kids[0]->syms[0]->u.c.value.ival);
        break;
    case ARG + F:
    case ARG + I:
    case ARG + U:
    case ARG + P: {
        int k = p->syms[2]->u.c.value.ival;
        // The same question that targetnode asked, with the same inputs. If the answer is a
        // register, the value was computed there already and nothing is written.
        Symbol *r = argumentreg(p->x.argnum, k, optype(p->op), size);
        int src = regnumber(p->x.kids[0]);
        if (r != nullptr)
            break;
        // Only memory arguments get here. The stored offset counts from the start of the outgoing
        // area, and the forms differ in the +1 described above. tq4mKD tests for up to 2 bytes
        // because its grammar also has one-byte values; the others test for exactly 2.
        if (variant == 'D')
            print_to_output(size <= 2 ? "\tst%d R%d,'O',sp,(%d+1); arg+f et al\n"
                                      : "\tst%d RL%d,'O',sp,(%d+1); arg+f et al\n",
                            size, src, k);
        else if (variant == 'B')
            print_to_output(size == 2 ? "\tst%d R%d,'O',sp,(%d); arg+f**\n"
                                      : "\tst%d RL%d,'O',sp,(%d); arg+f**\n",
                            size, src, k);
        else
            print_to_output(size == 2 ? "\tst%d R%d,'O',sp,(%d+1); arg+f**\n"
                                      : "\tst%d RL%d,'O',sp,(%d+1); arg+f**\n",
                            size, src, k);
        break;
    }
    case ASGN + B:
        fprintf(stderr, "ASGN+B\n");
        salign = dalign = p->syms[1]->u.c.value.ival;
        copyblock(regnumber(p->x.kids[0]), 0, regnumber(p->x.kids[1]), 0,
                  p->syms[0]->u.c.value.ival, copytemps);
        break;
    case ARG + B:
        // The grammar's ARGB rule is never chosen: these records pass
        // structures by address and refuse "-wants_argb=1".
        fprintf(stderr, "ARG+B - should not occur\n");
        report_error("structure arguments cannot be passed by value on this target\n");
        break;
    case CVC + V: {
        // The text goes out as written; a line of its own keeps the next
        // label or instruction off it.
        emitiasm(p);
        const char *text = p->syms[0]->name;
        size_t n = strlen(text);
        if (n == 0 || text[n - 1] != '\n')
            output_string("\n");
        break;
    }
    case CVI + F:
        // The routine takes a four-byte integer, so a two-byte operand is sign-extended first.
        // This can happen in place because targetnode gave operand and result the same pair.
        if (opsize(p->kids[0]->op) == 2)
            print_to_output("\tsext4 R%s; emit2:extend int to long for float conversion\n",
                            p->syms[RX]->x.name);
        output_string("\tCcall cvif4; emit2\n");
        break;
    case RET + F:
    case RET + I:
    case RET + U:
        // Four-byte results are moved to R12:R13 only now, since targetnode does not steer them.
        // Shorter ones are already in R15 and need no instruction.
        if (size == 4)
            print_to_output("\tcpy4 rp1p2,R%s\n", p->x.kids[0]->syms[RX]->x.name);
        break;
    }
}

// ------------------------------------------------------------ functions

void pushsaved(void) {
    // Saves in ascending order, and popsaved restores in descending order. The two must mirror
    // each other and read the same mask, or registers would come back with each other's values.
    for (int i = 0; i < 16; i++)
        if (usedregs[IREG] & (1u << i))
            print_to_output("\tpushr R%d\n", i);
}

void popsaved(void) {
    for (int i = 15; i >= 0; i--)
        if (usedregs[IREG] & (1u << i))
            print_to_output("\tpopr R%d\n", i);
}

// Works in three stages: it places the parameters, has the body's code generated but not yet
// written so that registers and frame space become known, and then writes the prologue, parameter
// moves, body and epilogue.
void function(Symbol *f, Symbol *caller[], Symbol *callee[], int ncalls) {
    Symbol *argregs[2] = {nullptr, nullptr};
    usedregs[IREG] = usedregs[FPREG] = 0;
    freeregs[IREG] = freeregs[FPREG] = ~0u;
    maxargspace = maxlocaloffset = localoffset = 0;
    int i;
    for (i = 0; callee[i] != nullptr; i++)
        ;
    // A variable argument list is recognised either from the prototype or, in the older style,
    // from a last parameter named va_alist.
    bool varargs = is_variadic(f->type) ||
                   (i > 0 && strcmp(callee[i - 1]->name, "va_alist") == 0);
    int offset = 0;
    for (i = 0; callee[i] != nullptr; i++) {
        Symbol *p = callee[i], *q = caller[i];
        assert(q);
        int align = q->type->align > 0 ? q->type->align : 1;
        // Offsets are laid out like those doarg gives to arguments: aligned for the type, then
        // advanced to an even offset. A char followed by an int gets 0 and 2, so the pair arrives
        // in R12 and R13.
        offset = growframe(offset, 0, align, "parameters");
        p->x.offset = q->x.offset = offset;
        p->x.name = q->x.name = intern_decimal(offset);
        Symbol *r = argumentreg(i, offset, optype(type_suffix_code(q->type)), q->type->size);
        // Two entries are enough: only the first 4 bytes travel in registers and each parameter
        // takes at least 2. The moves after the prologue read them.
        if (i < 2)
            argregs[i] = r;
        offset = growframe(offset, q->type->size, 2, "parameters");
        // With variable arguments the named parameters stay in memory, so that they and the
        // unnamed ones lie in one run that can be stepped through by address.
        if (varargs)
            p->sclass = AUTO;
        else if (r != nullptr && ncalls == 0 && !isstruct(q->type) && !p->addressed &&
                 !(isfloat(q->type) && r->x.regnode->set == IREG)) {
            p->sclass = q->sclass = REGISTER;
            tryregvar(p, r);
            assert(p->x.regnode && p->x.regnode->vbl == p);
            // Both views of the parameter now name the same register and type, so the loop after
            // the prologue finds nothing to move.
            q->x = p->x;
            q->type = p->type;
        } else if (tryregvar(p, rmap(type_suffix_code(p->type))) && r != nullptr &&
                   (isint(p->type) || p->type == q->type)) {
            assert(q->sclass != REGISTER);
            p->sclass = q->sclass = REGISTER;
            q->type = p->type;
        }
    }
    assert(!caller[i]);
    // Locals start after the 2 bytes that the frame size counts but the prologue leaves alone.
    localoffset = 2;
    // Must run before any text is written: it determines usedregs, maxargspace and maxlocaloffset,
    // from which the prologue and every frame operand follow.
    generate_code_list(caller, callee);
    // R0, R1, R6 and R7 are saved, and so is any other register that an
    // option gives to variables (R4 and R5 under -cpu1805, R8 under
    // -pixie3): a caller may keep its own variables there.
    usedregs[IREG] &= 0xc3 | varregs[IREG];
    usedregs[FPREG] = 0;
    maxargspace = (maxargspace + 1) & ~1;
    // A callee may store R12 and R13 into the memory places of its first parameters, and these lie
    // in this function's outgoing area. Any function that calls another therefore reserves at
    // least 4 bytes there.
    if (ncalls > 0 && maxargspace < 4)
        maxargspace = 4;
    int isave = 2 * std::popcount(usedregs[IREG]);
    int L = (maxlocaloffset + 1) & ~1;
    // With 4 bytes of outgoing arguments, two saved registers and L = 4, the frame size is 12. The
    // prologue reserves 2, pushes 4 and reserves 4, which makes 10, since the first 2 bytes of the
    // locals' part are never reserved.
    framesize = maxargspace + isave + L;
    if (variant == 'A')
        print_to_output(";$$function_start$$:%s=%t\n", f->x.name, f->type);
    else if (variant != 'B')
        print_to_output(";;function_start %s %t\n", f->x.name, f->type);
    print_to_output("%s:\t\t;framesize=%d\n", f->x.name, framesize);
    // A frame of 2 bytes consists of nothing but the part left alone, so there is nothing to
    // reserve.
    if (framesize > 2) {
        if (usedregs[IREG] != 0) {
            if (L > 2)
                print_to_output("\treserve %d; save room for local variables\n", L - 2);
            pushsaved();
            if (maxargspace > 0)
                print_to_output("\treserve %d; save room for outgoing arguments\n", maxargspace);
        } else
            print_to_output("\treserve %d\n", framesize - 2);
    }
    Symbol *last = nullptr;
    for (i = 0; i < 2 && callee[i] != nullptr; i++) {
        Symbol *out = callee[i], *in = caller[i], *r = argregs[i];
        last = out;
        // Skips a parameter that arrives in memory and one whose variable is the very register it
        // arrived in.
        if (r == nullptr || (out->sclass == REGISTER && out->x.regnode == r->x.regnode))
            continue;
        assert(out && in && r && r->x.regnode);
        assert(out->sclass != REGISTER || out->x.regnode);
        int rn = r->x.regnode->number;
        int t = type_suffix_code(in->type);
        // The parameter lives in another register than the one it came in: copy a pair for
        // four-byte values and a single register otherwise.
        if (out->sclass == REGISTER && (isint(out->type) || out->type == in->type)) {
            int on = out->x.regnode->number;
            if (optype(t) == F && opsize(t) == 4)
                print_to_output("\tcpy4 RL%d,RL%d; halfbaked&floaty\n", on, rn);
            else if ((optype(t) == I || optype(t) == U) && opsize(t) == 4)
                print_to_output("\tcpy4 RL%d,RL%d; halfbaked\n", on, rn);
            else
                print_to_output("\tcpy2 R%d,R%d; function(%d) 1\n", on, rn, t);
        } else {
            // The parameter lives in memory, so its registers are stored to its place in the
            // caller's outgoing area, which starts framesize bytes above this frame's base. A
            // four-byte first parameter writes R12 there and R13 2 bytes higher; the bound of 13
            // stops at the last argument register.
            for (int j = rn; j < rn + (in->type->size + 1) / 2 && j <= 13; j++)
                print_to_output("\tst2 R%d,'O',sp,(%d%s); flag1 \n", j,
                                in->x.offset + framesize + 2 * (j - rn), frameplus());
        }
    }
    if (varargs && last != nullptr) {
        // n is the number of argument words that the first two named parameters take; the
        // registers beyond them hold unnamed arguments and are stored too. With one pointer before
        // the dots n is 1 and only R13 is stored, at framesize + 2; with two such parameters
        // nothing is left to store.
        int n = ((last->x.offset + last->type->size + 1) & ~1) / 2;
        for (int j = n; j <= 1; j++)
            print_to_output("\tst2 R%d,'O',sp,(%d%s); flag2\n", 12 + j, framesize + 2 * j,
                            frameplus());
    }
    emitcode();
    // Undoes the prologue in reverse order under the same conditions, so that sp returns to its
    // value at entry. A change to either side needs the same change to the other.
    if (framesize > 2) {
        if (usedregs[IREG] != 0) {
            if (maxargspace > 0)
                print_to_output("\trelease %d; release room for outgoing arguments\n", maxargspace);
            popsaved();
            if (L > 2)
                print_to_output("\trelease %d; release room for local variables \n", L - 2);
        } else
            print_to_output("\trelease %d\n", framesize - 2);
    }
    output_string("\tCretn\n\n");
    if (variant == 'A')
        print_to_output(";$$function_end$$ %s\n", f->x.name);
    else if (variant != 'B')
        print_to_output(";;function_end$$ %s\n", f->x.name);
}

// ------------------------------------------------------ start and end

bool has(const char *arg, const char *opt) {
    // tq4mKB wants the whole argument to match; the others accept the option's text anywhere
    // within it, so -pixie is also found in -pixie2.
    return variant == 'B' ? strcmp(arg, opt) == 0 : strstr(arg, opt) != nullptr;
}

void options(int argc, char *argv[]) {
    for (int i = 1; i < argc; i++) {
        const char *a = argv[i];
        switch (variant) {
        case 'A':
        case 'D':
            if (variant == 'D' && has(a, "-mulcall")) {
                fprintf(stderr, "subroutine calls for multiply\n");
                tq4mmulcost = 15;
            }
            if (has(a, "-volatile")) {
                if (variant == 'A')
                    fprintf(stderr, "going volatile\n");
                volatileopt = true;
            }
            if (has(a, "-cpu1805")) {
                fprintf(stderr, "allowing regs 4&5 for variables\n");
                cpu1805 = true;
            }
            break;
        case 'B':
            if (has(a, "-volatile"))
                volatileopt = true;
            break;
        case 'C':
            if (has(a, "-elfos")) {
                fprintf(stderr, "there are elves in high memory!\n");
                elfos = 1;
            }
            // The longer names must be tested first, because has finds "-pixie" inside both of
            // them and would otherwise always choose mode 1.
            if (has(a, "-pixie3")) {
                fprintf(stderr, "dedicated long branch register with reduced temps - no long arithmetic\n");
                tq4mpixiemode = 3;
            } else if (has(a, "-pixie2")) {
                fprintf(stderr, "dedicated long branch register\n");
                tq4mpixiemode = 2;
            } else if (has(a, "-pixie")) {
                fprintf(stderr, "long branch emulation\n");
                tq4mpixiemode = 1;
            }
            if (has(a, "-mulcall")) {
                fprintf(stderr, "subroutine calls for multiply\n");
                tq4mmulcost = 15;
            }
            if (has(a, "-volatile"))
                volatileopt = true;
            if (has(a, "-cpu1805")) {
                fprintf(stderr, "NOT allowing regs 4&5 for variables\n");
                cpu1805 = true;
            }
            break;
        }
        if (variant != 'B') {
            // The prefix is whatever follows the five characters of "-env="; when the option is
            // repeated, the last one counts.
            const char *e = strstr(a, "-env=");
            if (e != nullptr) {
                envprefix = e + 5;
                fprintf(stderr, "environment specified %s\n", envprefix);
            }
        }
    }
}

void header(void) {
    time_t now = time(nullptr);
    // The text from asctime ends in a newline of its own, so an empty line follows the first
    // comment of the output.
    const char *date = asctime(localtime(&now));
    switch (variant) {
    case 'A': print_to_output("; generated by mox-tq4mKA %s on %s\n", "$Version: 5.0 - TQ4MKA $", date); break;
    case 'B': print_to_output("; generated by mox-tq4mKB %s on %s\n", "$Version: 5.0 - TQ4MKB $", date); break;
    case 'C':
        print_to_output("; generated by mox-tq4mKC/OS-%d %s on %s\n", elfos, "$Version: 5.2-1 - TQ4MKC $", date);
        break;
    case 'D': print_to_output("; generated by mox-tq4mKD %s on %s\n", "$Version: 6.0 - TQ4MKD $", date); break;
    }
    // Gives the macros the register numbers by name. SP, retVal, regArg1 and regArg2 must agree
    // with the registers that this code uses directly: 2, 15, 12 and 13.
    print_to_output("SP:\tequ\t%d ;stack pointer\nmemAddr: equ\t%d\nretAddr: equ\t%d\nretVal:\tequ\t%d\n"
                    "regArg1: equ\t%d\nregArg2: equ\t%d\n",
                    SPREG, 14, 6, 15, 12, 13);
    if (variant != 'B') {
        if (cpu1805)
            output_string("\tcpu\t1805\n");
        if (envprefix != nullptr)
            print_to_output("\tinclude %sprolog.inc\n", envprefix);
    }
    const char *prolo = "mox1802proloKA.inc";
    switch (variant) {
    case 'B': prolo = "mox1802proloKB.inc"; break;
    case 'D': prolo = "mox1802proloKD.inc"; break;
    case 'C':
        prolo = tq4mpixiemode == 1                          ? "mox1802proloPX.inc"
                : tq4mpixiemode == 2 || tq4mpixiemode == 3 ? "mox1802proloPX2.inc"
                                                            : "mox1802proloKC.inc";
        break;
    }
    print_to_output("\tlisting off\n\tinclude %s\n\tlisting on\n", prolo);
}

void setmasks(void) {
    // One bit per register, bit 0 for R0: 0x0f00 is R8 to R11 and 0xc3 is R0, R1, R6 and R7. The
    // two masks must not overlap, or a temporary could overwrite a variable.
    unsigned temps = 0x0f00, vars = 0xc3;
    switch (variant) {
    case 'A':
    case 'D':
        if (volatileopt) {
            if (variant == 'A')
                fprintf(stderr, "reduced register variables\n");
            vars = 0xc0;
        }
        if (cpu1805) {
            fprintf(stderr, "1805 register variables\n");
            // Added to the mask instead of replacing it, so it combines with -volatile: 0xc0
            // becomes 0xf0, that is, R4 to R7.
            vars |= 0x30;
        }
        break;
    case 'B':
        if (volatileopt) {
            fprintf(stderr, "reduced register variables\n");
            vars = 0x80;
        }
        break;
    case 'C':
        if (volatileopt)
            vars = 0xc0;
        // Tested after -volatile, so these modes replace its mask. Mode 2 leaves R6 alone for
        // variables; mode 3 gives them R6 and R8 (0x140) and takes R8 away from the temporaries
        // (0x0e00).
        if (tq4mpixiemode == 2) {
            fprintf(stderr, "pixie branch assist\n");
            vars = 0x40;
        } else if (tq4mpixiemode == 3) {
            fprintf(stderr, "pixie branch assist, shuffled temps->vars\n");
            vars = 0x140;
            temps = 0x0e00;
        }
        if (cpu1805)
            fprintf(stderr, "NO 1805 register variables\n");
        break;
    }
    // Both register sets get the same masks, because floats live in the integer registers.
    tempregs[IREG] = tempregs[FPREG] = temps;
    varregs[IREG] = varregs[FPREG] = vars;
}

const char *const banners[] = {
    "tq4mKA: RCA 1802 code, version 5.0\n",
    "tq4mKB: RCA 1802 code, version 5.0\n",
    "tq4mKC: RCA 1802 code, version 5.2-1\n",
    "tq4mKD: RCA 1802 code, version 6.0\n",
};

// What the records refuse of the options.  The grammars and the data
// directives have the records' own sizes; the code generator takes trees
// without shared nodes; the grammars have no rules for structure calls or
// arguments as blocks, and multiplication and division are calls of the run
// time (inline, they need more registers than there are); arguments get
// their offsets in the order they arrive; the machine is big-endian.
#define TQ4M_REFUSALS(WORD, WORDTEXT, LONG, LONGTEXT)                          \
    {.option = "-charmetric=", .sizes = SIZES(1),                              \
     .reason = "this target takes char of 1 byte"},                            \
    {.option = "-shortmetric=", .sizes = SIZES(WORD),                          \
     .reason = "this target takes short of " WORDTEXT},                        \
    {.option = "-intmetric=", .sizes = SIZES(WORD),                            \
     .reason = "this target takes int of " WORDTEXT},                          \
    {.option = "-longmetric=", .sizes = SIZES(LONG),                           \
     .reason = "this target takes long of " LONGTEXT},                         \
    {.option = "-longlongmetric=", .sizes = SIZES(4),                          \
     .reason = "this target takes long long of 4 bytes"},                      \
    {.option = "-floatmetric=", .sizes = SIZES(4),                             \
     .reason = "this target takes float of 4 bytes"},                          \
    {.option = "-doublemetric=", .sizes = SIZES(4),                            \
     .reason = "this target takes double of 4 bytes"},                         \
    {.option = "-longdoublemetric=", .sizes = SIZES(4),                        \
     .reason = "this target takes long double of 4 bytes"},                    \
    {.option = "-ptrmetric=", .sizes = SIZES(2),                               \
     .reason = "this target takes pointer of 2 bytes"},                        \
    {.option = "-wants_dag=", .flag = 0,                                       \
     .reason = "this target takes no shared nodes"},                           \
    {.option = "-wants_callb=", .flag = 0,                                     \
     .reason = "this target returns structures through an address"},           \
    {.option = "-mulops_calls=", .flag = 1,                                    \
     .reason = "this target multiplies and divides by calls"},                 \
    {.option = "-wants_argb=", .flag = 0,                                      \
     .reason = "this target passes structures through an address"},            \
    {.option = "-left_to_right=", .flag = 1,                                   \
     .reason = "this target evaluates arguments left to right"},               \
    {.option = "-little_endian=", .flag = 0,                                   \
     .reason = "this target is big-endian"},                                   \
    {}
const Refusal refusals[] = {TQ4M_REFUSALS(2, "2 bytes", 4, "4 bytes")};
// tq4mKD has a short and an int of 1 byte and a long of 2, while long long and the floating types
// keep 4 bytes as in the other three.
const Refusal refusalsKD[] = {TQ4M_REFUSALS(1, "1 byte", 2, "2 bytes")};

void progbeg(int argc, char *argv[]) {
    union {
        int i;
        char c;
    } host = {1};
    swapwords = host.c == 1;  // a little-endian host: these records are big-endian
    // Options come before the header and the masks, both of which depend on them; the wildcards
    // come after the loops that fill the tables they are built from.
    genoptions(argc, argv);
    options(argc, argv);
    fputs(banners[variant - 'A'], stderr);
    header();
    for (int i = 0; i < 16; i++)
        intregs[i] = newregister(i == SPREG ? "sp" : "%d", i, 1, IREG);
    // Pairs begin at even numbers only and have the mask 3, two neighbouring registers. The long
    // and float entries are separate symbols for the same registers.
    for (int i = 0; i < 16; i += 2) {
        longpairs[i] = newregister("L%d", i, 3, IREG);
        floatpairs[i] = newregister("L%d", i, 3, IREG);
    }
    p1p2 = newregister("p1p2", 12, 3, IREG);
    intwild = newwildcard(intregs);
    longwild = newwildcard(longpairs);
    floatwild = newwildcard(floatpairs);
    setmasks();
    // The mask 7 covers three registers from 8 on, R8 to R10, so that targeting an address to it
    // also keeps the other two free for the copy.
    blockbase = newregister("8", 8, 7, IREG);
}

void progbegKA(int argc, char *argv[]) { variant = 'A'; progbeg(argc, argv); }
void progbegKB(int argc, char *argv[]) { variant = 'B'; progbeg(argc, argv); }
void progbegKC(int argc, char *argv[]) { variant = 'C'; progbeg(argc, argv); }
void progbegKD(int argc, char *argv[]) { variant = 'D'; progbeg(argc, argv); }

// The float run time is included here and not in the header because floatused is only complete
// once all functions have been generated.
void progend(void) {
    switch (variant) {
    case 'A':
        output_string("\tinclude mox1802epiloKA.inc\n");
        if (floatused)
            output_string("\tinclude MOX1802fp.inc\n");
        output_string("\tinclude IO1802.inc\n");
        break;
    case 'B':
        output_string("\tinclude mox1802epiloKB.inc\n");
        if (floatused)
            output_string("\tinclude MOX1802FP.inc\n");
        output_string("\tinclude IO1802.inc\n");
        break;
    case 'C':
        // With -elfos a different epilogue replaces the usual one; the include for -pixie is added
        // in mode 1 only.
        print_to_output(elfos == 1 ? "\tinclude mox1802epiloOS.inc\n" : "\tinclude mox1802epiloKC.inc\n");
        if (tq4mpixiemode == 1)
            output_string("\tinclude mox1802PXcode.inc\n");
        if (floatused)
            output_string("\tinclude MOX1802fp.inc\n");
        output_string("\tinclude IO1802.inc\n");
        output_string("\tinclude MOX1802finale.inc\n");
        break;
    case 'D':
        // tq4mKD shares tq4mKC's epilogue, although its prologue is its own.
        output_string("\tinclude mox1802epiloKC.inc\n");
        if (floatused)
            output_string("\tinclude MOX1802fp.inc\n");
        output_string("\tinclude IO1802.inc\n");
        output_string("\tinclude MOX1802finale.inc\n");
        break;
    }
}

}  // namespace

// Sets the flag that makes progend include the float run time. It always returns 10, which rmap
// ignores.
int tq4mnotefloat(void) {
    floatused = true;
    return 10;
}

// The four records differ in their start-up, their matcher and, for
// tq4mKD, the sizes of short, int and long and so their refusals.
#define TQ4M_RECORD(NAME, PROGBEG, SHORT, INT, LONG, REFUSALS)                         \
    Target NAME##IR = {                                                                \
        .charmetric = {1, 1, 0},                                                       \
        .shortmetric = SHORT,                                                          \
        .intmetric = INT,                                                              \
        .longmetric = LONG,                                                            \
        .longlongmetric = {4, 4, 0},                                                   \
        .floatmetric = {4, 4, 1},                                                      \
        .doublemetric = {4, 4, 1},                                                     \
        .longdoublemetric = {4, 4, 1},                                                 \
        .ptrmetric = {2, 1, 0},                                                        \
        .structmetric = {0, 1, 0},                                                     \
        .little_endian = 0,                                                            \
        .mulops_calls = 1,                                                             \
        .wants_callb = 0,                                                              \
        .wants_argb = 0,                                                               \
        .left_to_right = 1,                                                            \
        .wants_dag = 0,                                                                \
        .unsigned_char = 1,                                                            \
        .address = address,                                                            \
        .blockbeg = genblockbeg,                                                       \
        .blockend = genblockend,                                                       \
        .defaddress = defaddress,                                                      \
        .defconst = defconst,                                                          \
        .defstring = defstring,                                                        \
        .namesymbol = namesymbol,                                                      \
        .emitforest = emitforest,                                                      \
        .export_ = export_,                                                            \
        .function = function,                                                          \
        .genforest = gen,                                                                \
        .global = global,                                                              \
        .import = import,                                                              \
        .local = local,                                                                \
        .progbeg = PROGBEG,                                                            \
        .progend = progend,                                                            \
        .segment = segment,                                                            \
        .space = space,                                                                \
        .dbgblock = nullptr,                                                           \
        .dbgend = nullptr,                                                             \
        .dbgfuncend = nullptr,                                                         \
        .dbginit = dbginit,                                                            \
        .dbgline = dbgline,                                                            \
        .dbgsymbol = dbgsymbol,                                                        \
        .dbgtype = nullptr,                                                            \
        .x = {                                                                         \
            .max_unaligned_load = 2,                                                   \
            .rmap = rmap,                                                              \
            .blkfetch = blkfetch,                                                      \
            .blkstore = blkstore,                                                      \
            .blkloop = blkloop,                                                        \
            NAME##_MATCHER_SLOTS,                                                      \
            .emit2 = emit2,                                                            \
            .doarg = doarg,                                                            \
            .targetnode = targetnode,                                                  \
            .spillclobbers = spillclobbers,                                            \
            .refusals = REFUSALS,                                                      \
        },                                                                             \
    };

// Size, then alignment: two-byte values may lie at any address, four-byte ones are aligned to 4.
// The sizes are macros because a braced list written directly into TQ4M_RECORD would be split at
// its commas into several arguments.
#define TQ4M_2 {2, 1, 0}
#define TQ4M_1 {1, 1, 0}
#define TQ4M_4 {4, 4, 0}
// The first three records have the same sizes and refusals and differ in matcher and start-up
// function; the start-up function sets variant, on which the shared functions then depend.
TQ4M_RECORD(tq4mKA, progbegKA, TQ4M_2, TQ4M_2, TQ4M_4, refusals)
TQ4M_RECORD(tq4mKB, progbegKB, TQ4M_2, TQ4M_2, TQ4M_4, refusals)
TQ4M_RECORD(tq4mKC, progbegKC, TQ4M_2, TQ4M_2, TQ4M_4, refusals)
TQ4M_RECORD(tq4mKD, progbegKD, TQ4M_1, TQ4M_1, TQ4M_2, refusalsKD)
