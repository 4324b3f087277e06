// The x86 back ends' shared parts: the register model and map, frame
// placement of locals, derived addresses, outgoing arguments, targeting,
// the read-modify-write cost and the "#" instructions of both dialects.
// Whole programs go through tests/run; these pin the pieces one by one.
#include "ansic.h"
#include "fixture.h"
#include "x86/x86.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using fixture::program_name;

// Types come from the permanent arena, while the symbols and nodes built below come from the
// per-function one. Fields other than these three stay as arena_new leaves them.
Type *basic(int op, int size, int align) {
    Type *t = arena_new<Type>(ARENA_PERM);
    t->op = op;
    t->size = size;
    t->align = align;
    return t;
}

// The value and both names are set together: code that tests a range reads ival, while code that
// prints an operand uses a name.
Symbol *constant(int n) {
    Symbol *s = arena_new<Symbol>(ARENA_FUNC);
    s->scope = CONSTANTS;
    s->u.c.value.ival = n;
    s->name = s->x.name = intern_decimal(n);
    return s;
}

// sym goes into syms[0]; a result register is stored separately in syms[RX] by the helpers that
// need one. The x.kids list is not filled in here.
Node *node(int op, Node *l = nullptr, Node *r = nullptr, Symbol *sym = nullptr) {
    Node *p = arena_new<Node>(ARENA_FUNC);
    p->op = (short)op;
    p->kids[0] = l;
    p->kids[1] = r;
    p->syms[0] = sym;
    return p;
}

// The size sits above the low ten bits, which keep the plain operator: sized(I, 4) is I + 4096.
// Sizes up to 31 still fit the short that node() stores.
constexpr int sized(int op, int size) { return op + (size << 10); }

class X86 : public testing::Test {
protected:
    Type *chart, *shortt, *intt, *doublet, *floatt;

    void SetUp() override {
        // The registers are made once per process, so symbols such as x86linuxregs.intregw keep
        // their identity across tests and can be compared by pointer.
        static bool ready;
        if (!ready) {
            // progbeg of x86/linux borrows the x86/win32 slots and makes the
            // AT&T registers; the MASM ones are made as its progbeg will.
            char *argv[] = {program_name, nullptr};
            // The global target is set before progbeg runs, so that whatever reads IR during
            // start-up finds the Linux record.
            IR = &x86linuxIR;
            (*x86linuxIR.progbeg)(1, argv);
            x86setregs(&x86win32regs, 0);
            x86setmuldiv(&x86win32regs, 0);
            ready = true;
        }
        IR = &x86linuxIR;
        chart = basic(INT, 1, 1);
        shortt = basic(INT, 2, 2);
        intt = basic(INT, 4, 4);
        floatt = basic(FLOAT, 4, 4);
        // A double is 8 bytes but aligned to 4, which is why the placement tests expect it at -12
        // and not at -16.
        doublet = basic(FLOAT, 8, 4);
        // Both counters are globals that the local and doarg hooks add to. Without the reset,
        // offsets would carry on from the previous test and the first local would not land at -4.
        localoffset = 0;
        argspace = 0;
    }

    // Builds a local that has no place yet: x.offset and x.name are for the local hook to fill in,
    // or for the test to set by hand.
    Symbol *localof(Type *ty, int sclass, int temporary = 0) {
        Symbol *p = arena_new<Symbol>(ARENA_FUNC);
        p->name = "v";
        p->scope = LOCAL;
        p->sclass = sclass;
        p->temporary = temporary;
        p->type = ty;
        return p;
    }

    // Calls emit2 through t and not through IR, so one test can compare both dialects while IR
    // stays on Linux.
    std::string emitted(Target *t, Node *p) {
        return fixture::written([&] { (*t->x.emit2)(p); });
    }
};

TEST_F(X86, RegistersShareNumbersAndMasksAcrossWidths) {
    const X86Regs &r = x86linuxregs;
    // A null b marks a register that has no byte form; the loop then expects an empty charreg
    // slot.
    struct {
        int number;
        const char *d, *w, *b;
    } want[] = {
        {EAX, "%eax", "%ax", "%al"}, {ECX, "%ecx", "%cx", "%cl"}, {EDX, "%edx", "%dx", "%dl"},
        {EBX, "%ebx", "%bx", "%bl"}, {ESI, "%esi", "%si", nullptr}, {EDI, "%edi", "%di", nullptr},
    };
    for (auto &w : want) {
        EXPECT_STREQ(r.intreg[w.number]->x.name, w.d);
        EXPECT_STREQ(r.shortreg[w.number]->x.name, w.w);
        // The mask is the same at every width, so claiming %al also claims %ax and %eax.
        EXPECT_EQ(r.intreg[w.number]->x.regnode->mask, 1u << w.number);
        EXPECT_EQ(r.shortreg[w.number]->x.regnode->mask, 1u << w.number);
        if (w.b) {
            EXPECT_STREQ(r.charreg[w.number]->x.name, w.b);
            EXPECT_EQ(r.charreg[w.number]->x.regnode->mask, 1u << w.number);
        } else
            EXPECT_EQ(r.charreg[w.number], nullptr);
    }
    // Numbers 4 and 5 belong to esp and ebp in the x86 encoding. They are left empty so that the
    // stack and frame pointers cannot be handed out.
    EXPECT_EQ(r.intreg[4], nullptr);
    EXPECT_EQ(r.intreg[5], nullptr);
    EXPECT_STREQ(x86win32regs.intreg[EAX]->x.name, "eax");
    EXPECT_STREQ(x86win32regs.charreg[EBX]->x.name, "bl");
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(r.fltreg[i]->x.regnode->set, FPREG);
        // A zero mask overlaps nothing, so mask tests find no conflict between floating registers.
        EXPECT_EQ(r.fltreg[i]->x.regnode->mask, 0u);
        // This compares pointers, not text, and works because register names are interned.
        EXPECT_EQ(r.fltreg[i]->x.name, intern_decimal(i));
    }
    // quo and rem stand for eax and edx together.
    EXPECT_STREQ(r.quo->x.name, "%eax");
    // 0x05 is bit 0 for eax plus bit 2 for edx. Both registers are claimed at once, and the number
    // tells which of them holds the result.
    EXPECT_EQ(r.quo->x.regnode->mask, 0x05u);
    EXPECT_EQ(r.quo->x.regnode->number, EAX);
    EXPECT_STREQ(r.rem->x.name, "%edx");
    EXPECT_EQ(r.rem->x.regnode->mask, 0x05u);
    EXPECT_EQ(r.rem->x.regnode->number, EDX);
    // 0xCF has bits 0 to 3, 6 and 7 set: the six registers in the table above, without the empty
    // slots 4 and 5.
    EXPECT_EQ(tempregs[IREG], 0xCFu);
    EXPECT_EQ(tempregs[FPREG], 0xFFu);
    // No register is set aside for variables, so a register variable has to live in the frame, as
    // the test of register locals checks.
    EXPECT_EQ(varregs[IREG], 0u);
    EXPECT_EQ(varregs[FPREG], 0u);
    EXPECT_STREQ(stablabelprefix, ".LL");
}

TEST_F(X86, RmapPicksTheWildcardBySuffixAndSize) {
    const X86Regs &r = x86linuxregs;
    struct {
        int opkind;
        Symbol *want;
    } rows[] = {
        {sized(F, 4), r.fltregw},   {sized(F, 8), r.fltregw},   {sized(I, 1), r.charregw},
        {sized(U, 1), r.charregw},  {sized(I, 2), r.shortregw}, {sized(U, 2), r.shortregw},
        {sized(I, 4), r.intregw},   {sized(U, 4), r.intregw},   {sized(I, 8), r.intregw},
        {sized(P, 4), r.intregw},   {B, r.intregw},             {V, nullptr},
    };
    for (auto &row : rows)
        EXPECT_EQ((*x86linuxIR.x.rmap)(row.opkind), row.want) << row.opkind;
    // No byte register beyond ebx exists for a 1-byte value.
    for (int i = 4; i < 32; i++)
        EXPECT_EQ(r.charregw->x.wildcard[i], nullptr);
    EXPECT_EQ((*x86win32IR.x.rmap)(sized(I, 4)), x86win32regs.intregw);
}

TEST_F(X86, LocalsTakeAtLeastFourBytesOnFourByteBoundaries) {
    Symbol *c1 = localof(chart, AUTO), *c2 = localof(chart, AUTO);
    (*IR->local)(c1);
    (*IR->local)(c2);
    // One byte is rounded up to a whole word: 0 + 1 becomes 4, giving -4, then 4 + 1 becomes 8,
    // giving -8.
    EXPECT_EQ(c1->x.offset, -4);
    EXPECT_STREQ(c1->x.name, "-4");
    EXPECT_EQ(c2->x.offset, -8);
    localoffset = 0;
    Symbol *i = localof(intt, AUTO), *d = localof(doublet, AUTO);
    (*IR->local)(i);
    (*IR->local)(d);
    // The int takes bytes 1 to 4 and the double the next 8, so 4 + 8 = 12 with no padding.
    EXPECT_EQ(d->x.offset, -12);
    EXPECT_STREQ(d->x.name, "-12");
}

TEST_F(X86, RegisterLocalsGetFrameSlotsAndTemporariesRegisters) {
    Symbol *r = localof(intt, REGISTER);
    (*IR->local)(r);
    // The hook changes the storage class in the symbol itself, so later readers see an ordinary
    // AUTO local.
    EXPECT_EQ(r->sclass, AUTO);
    EXPECT_EQ(r->x.offset, -4);
    Symbol *d = localof(doublet, REGISTER, 1);
    (*IR->local)(d);
    // Being a temporary does not keep a double in a register; it takes 8 bytes after the int, 4 +
    // 8 = 12.
    EXPECT_EQ(d->sclass, AUTO);
    EXPECT_EQ(d->x.offset, -12);
    Symbol *t = localof(intt, REGISTER, 1);
    (*IR->local)(t);
    // An int temporary stays REGISTER under a placeholder name and uses no frame space, so
    // localoffset is still 12 below.
    EXPECT_EQ(t->sclass, REGISTER);
    EXPECT_STREQ(t->x.name, "?");
    EXPECT_EQ(localoffset, 12);
}

TEST_F(X86, DerivedAddressesNameGlobalsAndOffsetFrameSlots) {
    Symbol *g = arena_new<Symbol>(ARENA_FUNC);
    g->scope = GLOBAL;
    g->x.name = "tab";
    Symbol *p = arena_new<Symbol>(ARENA_FUNC);
    (*IR->address)(p, g, 0);
    EXPECT_STREQ(p->x.name, "tab+0");
    (*IR->address)(p, g, -4);
    // The sign is part of the number here: the name must not come out as "tab+-4". The same p is
    // reused, so each call has to replace the earlier name.
    EXPECT_STREQ(p->x.name, "tab-4");
    (*IR->address)(p, g, 8);
    EXPECT_STREQ(p->x.name, "tab+8");
    Symbol *l = localof(intt, AUTO);
    l->x.offset = -16;
    (*IR->address)(p, l, 6);
    // For a frame slot the offsets are added, -16 + 6 = -10, and the name is rebuilt from the sum.
    EXPECT_EQ(p->x.offset, -10);
    EXPECT_STREQ(p->x.name, "-10");
}

TEST_F(X86, ArgumentsReserveWholeWords) {
    (*IR->x.doarg)(node(sized(ARGI, 4), nullptr, nullptr, constant(4)));
    (*IR->x.doarg)(node(sized(ARGF, 8), nullptr, nullptr, constant(8)));
    // The hook accumulates: 4 + 8 = 12. The byte count travels in the constant at syms[0], the one
    // place where the unsized ARGB below carries it.
    EXPECT_EQ(argspace, 12);
    // A 6-byte structure is pushed in 8 bytes, and reserves them.
    argspace = 0;
    (*IR->x.doarg)(node(ARGB, nullptr, nullptr, constant(6)));
    EXPECT_EQ(argspace, 8);
    // Both targets share these functions, so the Linux cases here cover Win32 as well.
    EXPECT_EQ(x86linuxIR.x.doarg, x86win32IR.x.doarg);
    EXPECT_EQ(x86linuxIR.local, x86win32IR.local);
    EXPECT_EQ(x86linuxIR.address, x86win32IR.address);
}

TEST_F(X86, ReadModifyWriteNeedsTheSameAddressTree) {
    Symbol *x = arena_new<Symbol>(ARENA_FUNC), *y = arena_new<Symbol>(ARENA_FUNC);
    // Builds dst = src + 1 with a new address node on either side, so a match has to come from
    // comparing structure and symbols, not node pointers.
    auto assign = [&](Symbol *dst, Symbol *src) {
        Node *load = node(sized(INDIRI, 4), node(sized(ADDRGP, 4), nullptr, nullptr, src));
        Node *sum = node(sized(ADDI, 4), load, node(sized(CNSTI, 4), nullptr, nullptr, constant(1)));
        return node(sized(ASGNI, 4), node(sized(ADDRGP, 4), nullptr, nullptr, dst), sum);
    };
    EXPECT_EQ(rmwcost(assign(x, x)), 3);
    // 0x7fff is the matcher's infinity. A rule is recorded when its cost is strictly lower, so one
    // with this cost cannot be chosen.
    EXPECT_EQ(rmwcost(assign(x, y)), 0x7fff);
    // The operand must be a load.
    Node *p = assign(x, x);
    p->kids[1]->kids[0] = node(sized(CNSTI, 4), nullptr, nullptr, constant(2));
    EXPECT_EQ(rmwcost(p), 0x7fff);
    // Two absent subtrees count as equal, which lets a recursive comparison end at the leaves; one
    // absent subtree does not match a present one.
    EXPECT_TRUE(treesequal(nullptr, nullptr));
    EXPECT_FALSE(treesequal(p, nullptr));
}

// A shift by a register count; kids carry their result registers as node
// preparation leaves them.
Node *shift(int op, Node *count) {
    Node *value = node(sized(INDIRI, 4), node(sized(ADDRLP, 4)));
    // The wildcard stands for any integer register. Targeting replaces it to pin a register, so an
    // unchanged wildcard shows that nothing was pinned.
    value->syms[RX] = x86linuxregs.intregw;
    count->syms[RX] = x86linuxregs.intregw;
    Node *p = node(sized(op, 4), value, count);
    p->syms[RX] = x86linuxregs.intregw;
    return p;
}

TEST_F(X86, LinuxShiftsByAVariableCountUseEcxAndEax) {
    Node *p = shift(LSHI, node(sized(INDIRI, 4), node(sized(ADDRLP, 4))));
    (*x86linuxIR.x.targetnode)(p);
    // x86 takes a variable shift count in cl, hence ecx. Linux also pins the result to eax, which
    // keeps it apart from the count.
    EXPECT_EQ(p->kids[1]->syms[RX], x86linuxregs.intreg[ECX]);
    EXPECT_EQ(p->syms[RX], x86linuxregs.intreg[EAX]);
    // A constant count from 0 to 31 is an immediate: nothing is pinned.
    Node *q = shift(RSHU, node(sized(CNSTI, 4), nullptr, nullptr, constant(3)));
    (*x86linuxIR.x.targetnode)(q);
    EXPECT_EQ(q->kids[1]->syms[RX], x86linuxregs.intregw);
    EXPECT_EQ(q->syms[RX], x86linuxregs.intregw);
    // Out of that range the count goes through a register, so it is ecx.
    Node *big = shift(LSHU, node(sized(CNSTI, 4), nullptr, nullptr, constant(40)));
    (*x86linuxIR.x.targetnode)(big);
    EXPECT_EQ(big->kids[1]->syms[RX], x86linuxregs.intreg[ECX]);
    Node *unsignedcount = shift(LSHI, node(sized(CNSTU, 4), nullptr, nullptr, constant(3)));
    (*x86linuxIR.x.targetnode)(unsignedcount);
    // The value 3 is in range, but a CNSTU count is not taken as an immediate, so the operator
    // matters as well as the value.
    EXPECT_EQ(unsignedcount->kids[1]->syms[RX], x86linuxregs.intreg[ECX]);
    // A temporary that caches a constant counts as the constant.
    Symbol *t = localof(intt, REGISTER, 1);
    t->u.t.cse = node(sized(CNSTI, 4), nullptr, nullptr, constant(3));
    Node *read = node(sized(INDIRI, 4), node(VREGP, nullptr, nullptr, t));
    Node *r = shift(LSHI, read);
    // This must follow shift(), which has just put the wildcard in the count's syms[RX]. The
    // temporary has to be there for its cached constant to be found.
    read->syms[RX] = t;
    (*x86linuxIR.x.targetnode)(r);
    EXPECT_EQ(r->kids[1]->syms[RX], t);
    EXPECT_EQ(r->syms[RX], x86linuxregs.intregw);
}

TEST_F(X86, Win32ShiftsByAVariableCountKeepTheResultOutOfEcx) {
    // The count goes to ecx, so that the two-address result, which avoids
    // its second operand's register, never lands in the register that the
    // shift destroys.
    Node *p = shift(RSHI, node(sized(INDIRI, 4), node(sized(ADDRLP, 4))));
    // shift() fills in Linux registers, so all three nodes are given the Win32 wildcard before the
    // Win32 hook sees them.
    p->syms[RX] = p->kids[0]->syms[RX] = p->kids[1]->syms[RX] = x86win32regs.intregw;
    (*x86win32IR.x.targetnode)(p);
    EXPECT_EQ(p->kids[1]->syms[RX], x86win32regs.intreg[ECX]);
    EXPECT_EQ(p->syms[RX], x86win32regs.intregw);
    // 31 is the highest count that still fits as an immediate.
    Node *q = shift(LSHI, node(sized(CNSTI, 4), nullptr, nullptr, constant(31)));
    q->syms[RX] = q->kids[0]->syms[RX] = q->kids[1]->syms[RX] = x86win32regs.intregw;
    (*x86win32IR.x.targetnode)(q);
    EXPECT_EQ(q->kids[1]->syms[RX], x86win32regs.intregw);
}

TEST_F(X86, DivisionsPinDividendDivisorAndResult) {
    const X86Regs &r = x86linuxregs;
    // shift() serves here as a plain builder of binary nodes; nothing in it depends on the
    // operator being a shift.
    for (int op : {DIVI, DIVU, MODI, MODU}) {
        Node *p = shift(op, node(sized(INDIRI, 4), node(sized(ADDRLP, 4))));
        (*x86linuxIR.x.targetnode)(p);
        EXPECT_EQ(p->kids[0]->syms[RX], r.intreg[EAX]);
        // The divide instruction uses edx:eax for the dividend and leaves quotient and remainder
        // there, so the divisor must sit outside that pair.
        EXPECT_EQ(p->kids[1]->syms[RX], r.intreg[ECX]);
        EXPECT_EQ(p->syms[RX], op == DIVI || op == DIVU ? r.quo : r.rem);
    }
    Node *q = shift(DIVI, node(sized(INDIRI, 4), node(sized(ADDRLP, 4))));
    q->syms[RX] = q->kids[0]->syms[RX] = q->kids[1]->syms[RX] = x86win32regs.intregw;
    (*x86win32IR.x.targetnode)(q);
    // Win32 pins the dividend to quo and not to plain eax, so edx is already claimed while the
    // dividend is held.
    EXPECT_EQ(q->kids[0]->syms[RX], x86win32regs.quo);
    EXPECT_EQ(q->syms[RX], x86win32regs.quo);
}

// p with result register r over a kid of size ksize in register number kr.
Node *conversion(int op, int ksize, Symbol **kregs, int kr, Symbol *r) {
    Node *k = node(sized(INDIRI, ksize));
    k->syms[RX] = kregs[kr];
    Node *p = node(op, k);
    // x.kids is a separate list from kids, and node() fills just the latter, so the link is added
    // by hand.
    p->x.kids[0] = k;
    p->syms[RX] = r;
    return p;
}

TEST_F(X86, Emit2WritesExtensionsCopiesAndStructureArguments) {
    const X86Regs &l = x86linuxregs, &w = x86win32regs;
    struct {
        int op, ksize;
        const char *att, *masm;
    } rows[] = {
        {sized(CVII, 4), 1, "movsbl %bl,%edi\n", "movsx edi,bl\n"},
        {sized(CVIU, 4), 2, "movswl %bx,%edi\n", "movsx edi,bx\n"},
        {sized(CVUI, 4), 1, "movzbl %bl,%edi\n", "movzx edi,bl\n"},
        {sized(CVUU, 4), 2, "movzwl %bx,%edi\n", "movzx edi,bx\n"},
    };
    // The source's signedness picks the instruction: CVIU sign-extends although its result is
    // unsigned. ksize sets both the kid's operator size and the register array used.
    for (auto &row : rows) {
        Symbol **lk = row.ksize == 1 ? (Symbol **)l.charreg : (Symbol **)l.shortreg;
        Symbol **wk = row.ksize == 1 ? (Symbol **)w.charreg : (Symbol **)w.shortreg;
        EXPECT_EQ(emitted(&x86linuxIR, conversion(row.op, row.ksize, lk, EBX, l.intreg[EDI])), row.att);
        EXPECT_EQ(emitted(&x86win32IR, conversion(row.op, row.ksize, wk, EBX, w.intreg[EDI])), row.masm);
    }
    // Narrowing copies move whole dwords, and nothing within one register.
    Symbol **lint = (Symbol **)l.intreg;
    // Registers are compared by number, not by name: %eax and %al are both number 0, so the copy
    // vanishes. In the next case the target %cl is written as %ecx.
    EXPECT_EQ(emitted(&x86linuxIR, conversion(sized(LOADI, 1), 4, lint, EAX, l.charreg[EAX])), "");
    EXPECT_EQ(emitted(&x86linuxIR, conversion(sized(LOADI, 1), 4, lint, EAX, l.charreg[ECX])),
              "movl %eax,%ecx\n");
    EXPECT_EQ(emitted(&x86win32IR, conversion(sized(LOADI, 1), 4, (Symbol **)w.intreg, EAX, w.charreg[ECX])),
              "mov ecx,eax\n");
    Node *arg = node(ARGB, nullptr, nullptr, constant(6));
    // The stack drops by 6 rounded up to 8, but exactly 6 bytes are copied. rep movsb reads from
    // esi, which this text does not load, so the source address must already be there.
    EXPECT_EQ(emitted(&x86linuxIR, arg), "subl $8,%esp\nmovl %esp,%edi\nmovl $6,%ecx\nrep\nmovsb\n");
    EXPECT_EQ(emitted(&x86win32IR, arg), "sub esp,8\nmov edi,esp\nmov ecx,6\nrep movsb\n");
    // The other "#" templates write nothing.
    EXPECT_EQ(emitted(&x86linuxIR, node(sized(RETI, 4))), "");
}

}  // namespace
