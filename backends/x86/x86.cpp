// x86.cpp: the parts of the x86 back ends that both records share: the
// register model, frame placement of locals, derived addresses, outgoing
// arguments, the targeting and clobbers on which the two records agree, the
// x87 depth check, the read-modify-write cost and the "#" instructions.
//
// No variable lives in a register: integer temporaries get a register per
// instruction from the code generator, and floating values live on the x87
// stack while an expression is evaluated and in the frame otherwise.  The
// prologue saves ebx, esi and edi, so calls destroy eax, ecx and edx only.
//
// The x86/win32 record is in win32.cpp with its grammar win32.grammar, the
// x86/linux record in x86linux/.
#include "x86/x86.h"

#include <climits>

// ------------------------------------------------------------------ options

// What both records refuse of the options.  The grammars have operators for
// these sizes only, and no rule loads a floating constant leaf.  The code
// generator takes trees without shared nodes, and neither grammar has rules
// for structure calls as blocks.  The calling convention is that of the
// machine's other compilers: little-endian data, arguments pushed from
// right to left, structures passed by value.
const Refusal x86refusals[] = {
    {.option = "-charmetric=", .sizes = SIZES(1), .reason = "this target takes char of 1 byte"},
    {.option = "-shortmetric=", .sizes = SIZES(2), .reason = "this target takes short of 2 bytes"},
    {.option = "-intmetric=", .sizes = SIZES(4), .reason = "this target takes int of 4 bytes"},
    {.option = "-longmetric=", .sizes = SIZES(4), .reason = "this target takes long of 4 bytes"},
    {.option = "-longlongmetric=", .sizes = SIZES(4),
     .reason = "this target takes long long of 4 bytes"},
    {.option = "-floatmetric=", .sizes = SIZES(4), .reason = "this target takes float of 4 bytes"},
    {.option = "-floatmetric=", .inmemory = true,
     .reason = "this target keeps float constants in memory"},
    {.option = "-doublemetric=", .sizes = SIZES(8),
     .reason = "this target takes double of 8 bytes"},
    {.option = "-doublemetric=", .inmemory = true,
     .reason = "this target keeps double constants in memory"},
    {.option = "-longdoublemetric=", .sizes = SIZES(8),
     .reason = "this target takes long double of 8 bytes"},
    {.option = "-longdoublemetric=", .inmemory = true,
     .reason = "this target keeps long double constants in memory"},
    {.option = "-ptrmetric=", .sizes = SIZES(4), .reason = "this target takes pointer of 4 bytes"},
    {.option = "-wants_dag=", .flag = 0, .reason = "this target takes no shared nodes"},
    {.option = "-wants_callb=", .flag = 0,
     .reason = "this target returns structures through an address"},
    {.option = "-little_endian=", .flag = 1, .reason = "this target is little-endian"},
    {.option = "-left_to_right=", .flag = 0, .reason = "this target pushes arguments right to left"},
    {.option = "-wants_argb=", .flag = 1, .reason = "this target passes structures by value"},
    {},
};

// ------------------------------------------------------------ register model

void x86swapwords(void) {
    int one = 1;
    int hostlittle = *(unsigned char *)&one == 1;
    swapwords = hostlittle != (int)IR->little_endian;
}

namespace {

struct RegName {
    int number;
    const char *masm, *att;
};

// The dword registers in the order they are made, then the word and byte
// registers.
constexpr RegName dwords[] = {
    {EAX, "eax", "%%eax"}, {EDX, "edx", "%%edx"}, {ECX, "ecx", "%%ecx"},
    {EBX, "ebx", "%%ebx"}, {ESI, "esi", "%%esi"}, {EDI, "edi", "%%edi"},
};
constexpr RegName words[] = {
    {EAX, "ax", "%%ax"}, {ECX, "cx", "%%cx"}, {EDX, "dx", "%%dx"},
    {EBX, "bx", "%%bx"}, {ESI, "si", "%%si"}, {EDI, "di", "%%di"},
};
constexpr RegName bytes[] = {
    {EAX, "al", "%%al"}, {ECX, "cl", "%%cl"}, {EDX, "dl", "%%dl"}, {EBX, "bl", "%%bl"},
};

void makeregs(Symbol **vec, const RegName *names, int n, int att) {
    for (int i = 0; i < n; i++)
        vec[names[i].number] = newregister(att ? names[i].att : names[i].masm, names[i].number, 1, IREG);
}

}  // namespace

void x86setregs(X86Regs *r, int att) {
    makeregs(r->intreg, dwords, NELEMS(dwords), att);
    makeregs(r->shortreg, words, NELEMS(words), att);
    makeregs(r->charreg, bytes, NELEMS(bytes), att);
    for (int i = 0; i < 8; i++)
        r->fltreg[i] = newregister("%d", i, 0, FPREG);
    r->charregw = newwildcard(r->charreg);
    r->shortregw = newwildcard(r->shortreg);
    r->intregw = newwildcard(r->intreg);
    r->fltregw = newwildcard(r->fltreg);
    tempregs[IREG] = 0xCF;
    tempregs[FPREG] = 0xFF;
    varregs[IREG] = varregs[FPREG] = 0;
}

void x86setmuldiv(X86Regs *r, int att) {
    r->quo = newregister(att ? "%%eax" : "eax", EAX, 1, IREG);
    r->quo->x.regnode->mask |= 0x04;
    r->rem = newregister(att ? "%%edx" : "edx", EDX, 1, IREG);
    r->rem->x.regnode->mask |= 0x01;
}

// ------------------------------------------------------------ storage layout

namespace {

// Frame sizes are held below INT_MAX; a function whose locals need more is
// reported once.
int growlocals(int offset, int size, int align) {
    long long n = (long long)offset + (size > 0 ? size : 0);
    n = (n + align - 1) / align * align;
    if (n > INT_MAX - 8) {
        if (offset <= INT_MAX - 8)
            report_error("size of local variables exceeds %d bytes\n", INT_MAX - 8);
        return INT_MAX - 8;
    }
    return (int)n;
}

}  // namespace

// Floating variables and temporaries live in the frame; integer and pointer
// temporaries are left to the register allocator; everything else takes a
// slot of at least 4 bytes on a 4-byte boundary.
void x86local(Symbol *p) {
    if (isfloat(p->type))
        p->sclass = AUTO;
    if (tryregvar(p, (*IR->x.rmap)(type_suffix_code(p->type))))
        return;
    assert(p->sclass == AUTO);
    int align = p->type->align > 4 ? p->type->align : 4;
    localoffset = growlocals(localoffset, p->type->size, align);
    p->x.offset = -localoffset;
    p->x.name = intern_decimal(p->x.offset);
}

// p denotes q plus n bytes: a global's name with the displacement, or a
// frame offset.  A frame offset wraps around as the 32-bit address
// arithmetic of the machine does.
void x86address(Symbol *p, Symbol *q, int n) {
    if (q->scope == GLOBAL || q->sclass == STATIC || q->sclass == EXTERN)
        p->x.name = format_to_interned_string("%s%s%D", q->x.name, n >= 0 ? "+" : "", (long)n);
    else {
        p->x.offset = (int)((unsigned)q->x.offset + (unsigned)n);
        p->x.name = intern_decimal(p->x.offset);
    }
}

// Each argument's space starts on a 4-byte boundary.  A structure is
// pushed with its size rounded up to 4, and that is what it reserves, so
// that the call pops exactly what was pushed.
void x86doarg(Node *p) {
    assert(p && p->syms[0]);
    allocarg(4, roundup(p->syms[0]->u.c.value.ival, 4));
}

// Both grammars copy blocks with "rep movsb", so the code generator's
// block copy never calls these.
void x86blkfetch(int, int, int, int) {}
void x86blkstore(int, int, int, int) {}
void x86blkloop(int, int, int, int, int, int[]) {}

// ------------------------------------------------------------ shared helpers

int x86constcount(Node *p) {
    Node *k = p->kids[1];
    if (k == nullptr)
        return 0;
    if (generic(k->op) == INDIR && k->kids[0] != nullptr && k->kids[0]->op == VREGP) {
        Symbol *t = k->syms[RX];
        if (t == nullptr || !t->temporary || t->u.t.cse == nullptr)
            return 0;
        k = t->u.t.cse;
    }
    // The immediate count of the shift rules is an int from 0 to 31; any
    // other constant is loaded into a register, which must then be ecx.
    return optype(k->op) == I && generic(k->op) == CNST && k->syms[0] != nullptr &&
           k->syms[0]->u.c.value.ival >= 0 && k->syms[0]->u.c.value.ival <= 31;
}

int treesequal(Node *a, Node *b) {
    if (a == nullptr || b == nullptr)
        return a == b;
    return a->op == b->op && a->syms[0] == b->syms[0] && treesequal(a->kids[0], b->kids[0]) &&
           treesequal(a->kids[1], b->kids[1]);
}

int rmwcost(Node *p) {
    assert(p);
    assert(generic(p->op) == ASGN);
    assert(p->kids[0]);
    assert(p->kids[1]);
    Node *a = p->kids[1]->kids[0];
    if (a != nullptr && generic(a->op) == INDIR && treesequal(p->kids[0], a->kids[0]))
        return 3;
    return 0x7fff;
}

void x86emit2(const X86Regs *r, Node *p, int att) {
    Node *k = p->x.kids[0];
    int op = generic(p->op), suffix = optype(p->op);
    if (k != nullptr && opsize(p->op) == 4 && (opsize(k->op) == 1 || opsize(k->op) == 2) &&
        (op == CVI || op == CVU) && (suffix == I || suffix == U)) {
        // Widening from a byte or word register.
        const char *src = (opsize(k->op) == 1 ? r->charreg : r->shortreg)[regnumber(k)]->x.name;
        const char *dst = p->syms[RX]->x.name;
        if (!att)
            print_to_output(op == CVI ? "movsx %s,%s\n" : "movzx %s,%s\n", dst, src);
        else if (op == CVI)
            print_to_output(opsize(k->op) == 1 ? "movsbl %s,%s\n" : "movswl %s,%s\n", src, dst);
        else
            print_to_output(opsize(k->op) == 1 ? "movzbl %s,%s\n" : "movzwl %s,%s\n", src, dst);
    } else if (k != nullptr && (op == CVI || op == CVU || op == LOAD)) {
        // A copy between registers always moves the whole dword.
        const char *dst = r->intreg[regnumber(p)]->x.name;
        const char *src = r->intreg[regnumber(k)]->x.name;
        assert(opsize(p->op) <= opsize(p->x.kids[0]->op));
        if (dst != src)
            print_to_output(att ? "movl %s,%s\n" : "mov %s,%s\n", att ? src : dst, att ? dst : src);
    } else if (p->op == ARGB) {
        // The source address is in esi; the block is copied into stack
        // space opened below the arguments already pushed.
        int s = p->syms[0]->u.c.value.ival;
        if (att)
            print_to_output("subl $%d,%%esp\nmovl %%esp,%%edi\nmovl $%d,%%ecx\nrep\nmovsb\n", roundup(s, 4), s);
        else
            print_to_output("sub esp,%d\nmov edi,esp\nmov ecx,%d\nrep movsb\n", roundup(s, 4), s);
    }
}

