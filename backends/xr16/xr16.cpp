// xr16.cpp: the xr16 record.  The xr16 is a big-endian machine with sixteen
// 16-bit registers; int and pointers take one register, long a register
// pair named by its even register.  Instructions come from the grammar
// xr16.grammar; this file holds the register model, the calling convention
// and frame, the data directives, the "#" instructions, register targeting,
// call clobbers, block copies and the line-number hooks.
//
// Registers: r0 reads as zero, r1 is the block copy's scratch register, r2
// carries results, r3-r5 the first 6 bytes of arguments, r6-r9 hold
// values, r10-r12 register variables, r13 is the stack pointer "sp" and r15
// the return address, saved by every function that calls.  A function
// that calls nothing keeps its register parameters in r3-r5.
//
// The frame, from the new sp upward: the outgoing arguments (at least 6
// bytes, the callee's home for r3-r5, when the function calls), the saved
// registers, the locals (a local at offset -k lives at sp + framesize - k),
// and above the frame the caller's outgoing area, where parameter k lives
// at sp + framesize + k.
//
// Floating point is not implemented: the first floating value met reports
// an error (notefloat), and the code-list walks then skip all code.
#include "xr16/xr16.h"
#include "xr16_matcher.h"

#include <bit>
#include <climits>
#include <ctime>

namespace {

Symbol *intregs[32];     // r0-r15; r13 is named "sp"
Symbol *longpairs[32];   // the even pairs rn:rn+1, by even number
Symbol *floatpairs[32];  // the floating pairs, by even number
Symbol *argpair3;        // r3:r4, a 4-byte first argument
Symbol *argpair4;        // r4:r5, a 4-byte second argument
Symbol *operandpair5;    // r5:r6, a run-time routine's 4-byte second operand
Symbol *blockbase;       // r6, holding r7 and r8: a block copy's source
Symbol *intwild, *longwild, *floatwild;

// The registers that copyblock is handed: entries 0 and 1 carry data,
// entry 2 is blkloop's destination pointer.
int copytemps[3] = {1, 7, 8};

int cursegment;          // the last segment passed to segment
int argcounter;          // the number of the next argument of a call
// The "file"/"loc" lines of "-g"
LineRecords lines = {"file \"%s\"\n", "loc %d\n", nullptr};
bool r3param;            // the function keeps a parameter in r3

// The register that carries an argument or parameter of the given number
// at the given byte offset of the argument area, or null when it travels
// in memory: only integers and pointers within the first 6 bytes go in
// registers.
Symbol *argumentreg(int argno, int offset, int suffix, int size) {
    assert((offset & 1) == 0);
    if ((long long)offset + size > 6 || (suffix != I && suffix != U && suffix != P))
        return nullptr;
    if (argno == 0 && size == 4)
        return argpair3;
    if (argno == 1 && size == 4)
        return argpair4;
    return intregs[3 + offset / 2];
}

Symbol *rmap(int opk) {
    if (optype(opk) == F)
        notefloat();
    return xr16wildcard(opk, intwild, longwild, floatwild);
}

// The register of a result in r2: the pair r2:r3 for a 4-byte value.
Symbol *resultreg(Node *p) {
    return opsize(p->op) == 4 ? longpairs[2] : intregs[2];
}

// ------------------------------------------------------------ storage

void segment(int s) { cursegment = s; }

// What the record refuses of the options.  The registers hold one byte,
// two bytes or a pair, and int and pointers are two bytes (so char and
// short, which may not be larger than int, fit); the code
// generator takes forests without shared nodes; the grammar has no rule for
// a call that delivers a structure; arguments get their offsets in the
// order they arrive; the machine is big-endian.
const Refusal refusals[] = {
    {.option = "-intmetric=", .sizes = SIZES(2), .reason = "this target takes int of 2 bytes"},
    {.option = "-longmetric=", .sizes = SIZES(1) | SIZES(2) | SIZES(4),
     .reason = "this target takes long of 1, 2 or 4 bytes"},
    {.option = "-longlongmetric=", .sizes = SIZES(1) | SIZES(2) | SIZES(4),
     .reason = "this target takes long long of 1, 2 or 4 bytes"},
    {.option = "-ptrmetric=", .sizes = SIZES(2), .reason = "this target takes pointer of 2 bytes"},
    {.option = "-wants_dag=", .flag = 0, .reason = "this target takes no shared nodes"},
    {.option = "-wants_callb=", .flag = 0,
     .reason = "this target returns structures through an address"},
    {.option = "-left_to_right=", .flag = 1,
     .reason = "this target evaluates arguments left to right"},
    {.option = "-little_endian=", .flag = 0, .reason = "this target is big-endian"},
    {},
};

void progbeg(int argc, char *argv[]) {
    genoptions(argc, argv);
    int one = 1;
    swapwords = (*(unsigned char *)&one == 1) != (int)IR->little_endian;
    {
        const char *keyword = "$Revision: 3 $";
        const char *rev = keyword + strlen("$Revision: ");
        int len = (int)(strlen(rev) - strlen(" $"));
        time_t now = time(nullptr);
        print_to_output("; generated by mox-xr16 rev.%S on %s\n", rev, len, asctime(localtime(&now)));
    }
    for (int i = 1; i < argc; i++)
        if (strncmp(argv[i], "-G", 2) == 0)
            (void)atoi(argv[i] + 2);  // accepted; the output does not depend on it
    for (int i = 0; i < 16; i++)
        intregs[i] = newregister("%d", i, 1, IREG);
    for (int i = 0; i < 16; i += 2)
        longpairs[i] = newregister("%d", i, 3, IREG);
    for (int i = 0; i < 32; i += 2)
        floatpairs[i] = newregister("%d", i, 3, FPREG);
    argpair3 = newregister("%d", 3, 3, IREG);
    argpair4 = newregister("%d", 4, 3, IREG);
    operandpair5 = newregister("%d", 5, 3, IREG);
    intregs[13]->name = intregs[13]->x.name = intern_c_string("sp");
    intwild = newwildcard(intregs);
    longwild = newwildcard(longpairs);
    floatwild = newwildcard(floatpairs);
    tempregs[IREG] = 0x3c0;      // r6-r9
    tempregs[FPREG] = 0xf0ff0;   // pairs 4-10 and 16-18
    varregs[IREG] = 0x1c00;      // r10-r12
    varregs[FPREG] = 0xfff00000; // pairs 20-30
    blockbase = newregister("%d", 6, 7, IREG);
    cursegment = 0;
    lines.named = nullptr;
}

void progend(void) {}

void namesymbol(Symbol *p) {
    if (p->scope >= LOCAL && p->sclass == STATIC)
        p->x.name = format_to_interned_string("L%d", reserve_label_numbers(1));
    else if (p->generated)
        p->x.name = prefixed_symbol_name(p, "L", p->name);
    else if (p->scope == GLOBAL || p->sclass == EXTERN)
        p->x.name = format_to_interned_string("_%s", p->name);
    else {
        // Floating constants live in memory unless a metric option says
        // otherwise; then they draw the floating-point error.
        if (p->scope == CONSTANTS && isfloat(p->type))
            notefloat();
        else
            assert(p->scope != CONSTANTS || isint(p->type) || isptr(p->type));
        p->x.name = p->name;
    }
}

void address(Symbol *p, Symbol *q, int n) {
    assert(n <= INT_MAX && n >= INT_MIN);
    if (q->scope == GLOBAL || q->sclass == STATIC || q->sclass == EXTERN)
        p->x.name = format_to_interned_string("%s%s%D", q->x.name, n >= 0 ? "+" : "", (long)n);
    else {
        // Frame offsets wrap around as the machine's address arithmetic does.
        p->x.offset = (int)((unsigned)q->x.offset + (unsigned)n);
        p->x.name = intern_decimal(p->x.offset);
    }
}

void local(Symbol *p) {
    if (!tryregvar(p, (*IR->x.rmap)(type_suffix_code(p->type))))
        allocauto(p);
}

void defaddress(Symbol *p) { print_to_output("word %s\n", p->x.name); }

// Integers print as the first 32-bit word of the value taken as unsigned,
// whatever their signedness.
void defconst(int suffix, int size, Value v) {
    if (suffix == F) {
        notefloat();
        return;
    }
    if (suffix == P)
        print_to_output("word %u\n", (unsigned)v.uval);
    else if (size == 1)
        print_to_output("byte %u\n", (unsigned)v.uval);
    else if (size == 2)
        print_to_output("word %u\n", (unsigned)v.uval);
    else if (size == 4)
        print_to_output("dword %u\n", (unsigned)v.uval);
}

void defstring(int len, const char *s) { output_byte_lines("byte ", len, s); }

void export_(Symbol *p) { print_to_output("global %s\n", p->x.name); }

void import(Symbol *p) {
    if (!isfunc(p->type))
        print_to_output("global %s\n", p->x.name);
}

void global(Symbol *p) {
    if (p->type->align > 1)
        print_to_output("align %d\n", p->type->align);
    print_to_output("%s:\n", p->x.name);
    if (p->u.seg == SEG_BSS)
        print_to_output("bss %d\n", p->type->size);
}

// The "bss" line of global reserves an uninitialized object's storage.
void space(int n) {
    if (cursegment != SEG_BSS)
        print_to_output("space %d\n", n);
}

// ------------------------------------------------------------ debugging

void dbginit(const char *file, int, char *[]) { lines_begin(&lines, file); }

void dbgline(SourcePos *pos) { lines_at(&lines, pos); }

// ------------------------------------------------------------ functions

// Whether the four-byte shift p is covered by an immediate rule: its count
// is a constant of up to two bytes, or a temporary that caches one and is
// recomputed.  Any other count makes it a call of a run-time routine.
bool constshift(Node *p) {
    Node *k = p->kids[1];
    if (k == nullptr)
        return false;
    if (generic(k->op) == INDIR && k->kids[0] != nullptr && k->kids[0]->op == VREGP) {
        Symbol *t = k->syms[RX];
        if (t == nullptr || !t->temporary || t->u.t.cse == nullptr ||
            t->u.t.cse->x.match == nullptr)
            return false;
        k = t->u.t.cse;
        return generic(k->op) == CNST && opsize(k->op) <= 2 &&
               matchcost(k->x.match, xr16::_con_NT) == 0;
    }
    return generic(k->op) == CNST && opsize(k->op) <= 2;
}

// Whether node p becomes a call of a run-time routine: a division or
// remainder, a four-byte multiplication, or a four-byte shift whose amount
// is not a constant.
bool isroutinecall(Node *p) {
    switch (generic(p->op)) {
    case DIV:
    case MOD:
        return true;
    case MUL:
        return opsize(p->op) == 4;
    case LSH:
    case RSH:
        return opsize(p->op) == 4 && p->kids[1] != nullptr && generic(p->kids[1]->op) != CNST;
    }
    return false;
}

// The calls of run-time routines in a tree.  The front end counts the
// divisions and multiplications among them only under mulops_calls, and
// never the shifts.
int routinecalls(Node *p) {
    if (p == nullptr)
        return 0;
    return routinecalls(p->kids[0]) + routinecalls(p->kids[1]) + isroutinecall(p);
}

// The run-time routine calls of the function's code list.
int uncountedcalls(void) {
    int n = 0;
    for (CodeEntry *e = code_start.next; e != nullptr; e = e->next)
        if (e->kind == CODE_FOREST || e->kind == CODE_LABEL || e->kind == CODE_JUMP)
            for (Node *p = e->u.forest; p != nullptr; p = p->link)
                n += routinecalls(p);
    return n;
}

void function(Symbol *f, Symbol *caller[], Symbol *callee[], int ncalls) {
    usedregs[IREG] = usedregs[FPREG] = 0;
    freeregs[IREG] = freeregs[FPREG] = ~0u;
    maxargspace = maxlocaloffset = localoffset = 0;
    if (errcnt == 0 && ncalls == 0)
        ncalls = uncountedcalls();
    int nparams = 0;
    while (callee[nparams] != nullptr)
        nparams++;
    bool varargs = is_variadic(f->type) ||
                   (nparams > 0 && strcmp(callee[nparams - 1]->name, "va_alist") == 0);
    Symbol *regs[3] = {nullptr, nullptr, nullptr};
    long long offset = 0;
    int i;
    for (i = 0; callee[i] != nullptr; i++) {
        Symbol *p = callee[i], *q = caller[i];
        assert(q);
        int align = q->type->align > 0 ? q->type->align : 1;
        offset = (offset + align - 1) / align * align;
        if (offset > INT_MAX - 16) {
            report_error("size of parameters exceeds %d bytes\n", INT_MAX - 16);
            offset = INT_MAX - 16;
        }
        p->x.offset = q->x.offset = (int)offset;
        p->x.name = q->x.name = intern_decimal((int)offset);
        Symbol *r = argumentreg(i, (int)offset, optype(type_suffix_code(q->type)), q->type->size);
        if (i < 3)
            regs[i] = r;
        offset += q->type->size > 0 ? q->type->size : 0;
        offset = (offset + 1) & ~1LL;
        if (varargs)
            p->sclass = AUTO;
        else if (r != nullptr && ncalls == 0 && !isstruct(q->type) && !p->addressed &&
                 !(isfloat(q->type) && r->x.regnode->set == IREG)) {
            // The parameter stays in its argument register.
            p->sclass = q->sclass = REGISTER;
            tryregvar(p, r);
            assert(p->x.regnode && p->x.regnode->vbl == p);
            q->x = p->x;
            q->type = p->type;
        } else if (tryregvar(p, (*IR->x.rmap)(type_suffix_code(p->type))) && r != nullptr &&
                   (isint(p->type) || p->type == q->type)) {
            // The prologue moves the argument register into p's register.
            assert(q->sclass != REGISTER);
            p->sclass = q->sclass = REGISTER;
            q->type = p->type;
        }
    }
    assert(!caller[i]);
    r3param = (freeregs[IREG] & (1u << 3)) == 0;
    localoffset = 0;
    generate_code_list(caller, callee);
    if (ncalls > 0)
        usedregs[IREG] |= 1u << 15;
    usedregs[IREG] &= 0x9c00;
    usedregs[FPREG] &= 0xfff00000;
    maxargspace = usedregs[FPREG] != 0 ? roundup(maxargspace, 8) : roundup(maxargspace, 2);
    if (ncalls > 0 && maxargspace < 6)
        maxargspace = 6;
    int fsave = 4 * std::popcount(usedregs[FPREG]);
    int isave = 2 * std::popcount(usedregs[IREG]);
    long long size = ((long long)maxargspace + fsave + isave + maxlocaloffset + 1) & ~1LL;
    if (size > INT_MAX - 16) {
        report_error("size of frame exceeds %d bytes\n", INT_MAX - 16);
        size = INT_MAX - 16;
    }
    framesize = (int)size;

    output_string("align 16\n");
    print_to_output("%s:\n", f->x.name);
    if (framesize > 0)
        print_to_output("addi sp,sp,%d\n", -framesize);
    int at = maxargspace;
    for (int r = 20; r <= 30; r += 2)
        if (usedregs[FPREG] & (3u << r)) {
            print_to_output("s.d rf%d,%d(sp)\n", r, at);
            at += 8;
        }
    for (int r = 0; r <= 15; r++)
        if (usedregs[IREG] & (1u << r)) {
            print_to_output("sw r%d,%d(sp)\n", r, at);
            at += 2;
        }
    // Parameters that arrived in registers go to their own registers or
    // to their slots in the caller's argument area.
    Symbol *last = nullptr;
    for (i = 0; i < 3 && callee[i] != nullptr; i++) {
        Symbol *out = callee[i], *in = caller[i], *r = regs[i];
        last = out;
        if (r == nullptr || out->x.regnode == r->x.regnode)
            continue;
        assert(out && in && r && r->x.regnode);
        assert(out->sclass != REGISTER || out->x.regnode);
        int rn = r->x.regnode->number;
        if (out->sclass == REGISTER && (isint(out->type) || out->type == in->type))
            print_to_output(out->type->size == 4 ? "movl r%d,r%d\n" : "mov r%d,r%d\n",
                            out->x.regnode->number, rn);
        else
            for (int j = rn; j < rn + (in->type->size + 1) / 2 && j <= 5; j++)
                print_to_output("sw r%d,%d(sp)\n", j, in->x.offset + framesize + 2 * (j - rn));
    }
    if (varargs && last != nullptr) {
        // The unnamed arguments still in r3-r5 join the named ones.
        long long end = (long long)last->x.offset + (last->type->size > 0 ? last->type->size : 0);
        long long n = ((end + 1) & ~1LL) / 2;
        for (long long j = n; j <= 2; j++)
            print_to_output("sw r%d,%d(sp)\n", (int)j + 3, framesize + 2 * (int)j);
    }
    emitcode();
    at = maxargspace;
    for (int r = 20; r <= 30; r += 2)
        if (usedregs[FPREG] & (3u << r)) {
            print_to_output("l.d rf%d,%d(sp)\n", r, at);
            at += 8;
        }
    for (int r = 0; r <= 15; r++)
        if (usedregs[IREG] & (1u << r)) {
            print_to_output("lw r%d,%d(sp)\n", r, at);
            at += 2;
        }
    if (framesize > 0)
        print_to_output("addi sp,sp,%d\n", framesize);
    output_string("ret\n\n");
}

// Whether a tree computes with floating values.
bool hasfloat(Node *p) {
    return p != nullptr &&
           (optype(p->op) == F || hasfloat(p->kids[0]) || hasfloat(p->kids[1]));
}

// A forest with floating values draws the floating-point error and no
// code: once the error is counted no code is written, and floating trees
// need not be reduced to instructions.
Node *genforest(Node *forest) {
    for (Node *p = forest; p != nullptr; p = p->link)
        if (hasfloat(p)) {
            notefloat();
            return nullptr;
        }
    return geninsts(forest);
}

// A narrowing copy of a four-byte value takes the low-order word, which the
// pair's second register holds: the first holds the word at the lower
// address.  The copy's template names its operand's register, so the
// operand is shown to the copy as that second register, which is also the
// source that the emitter's copy elimination sees.
void emitforest(Node *forest) {
    for (Node *p = forest; p != nullptr; p = p->x.nextinst) {
        Node *k = p->kids[0];
        if (generic(p->op) != LOAD || k == nullptr || opsize(k->op) <= opsize(p->op) ||
            k->x.inst == 0 || p->x.kids[0] != k)
            continue;
        Symbol *r = k->syms[RX];
        if (r == nullptr || r->x.regnode == nullptr || std::popcount(r->x.regnode->mask) != 2)
            continue;
        Node *low = (Node *)arena_allocate(sizeof *low, ARENA_FUNC);
        *low = *k;
        low->syms[RX] = intregs[r->x.regnode->number + 1];
        low->x.written = 1;
        p->kids[0] = p->x.kids[0] = low;
    }
    emitinsts(forest);
}

// ------------------------------------------------------------ arguments

void doarg(Node *p) {
    assert(p && p->syms[0] && p->syms[1]);
    if (argspace == 0)
        argcounter = 0;
    p->x.argnum = (short)argcounter++;
    int align = p->syms[1]->u.c.value.ival;
    p->syms[2] = int_constant_symbol(allocarg(align > 2 ? align : 2, p->syms[0]->u.c.value.ival));
}

// ------------------------------------------------------------ targeting

// Returns a four-byte value in a function that keeps a parameter in r3,
// which the pair r2:r3 overlaps and which the allocator cannot give up: the
// value is computed in registers of its own and copied into r2:r3 as the
// last instruction, once nothing reads the parameter.  The copy reserves
// r2 alone.
void copyresult(Node *p) {
    Node *q = p->kids[0];
    assert(q && q->syms[RX]);
    if (q->syms[RX]->x.wildcard == nullptr) {
        // A fixed register, such as the parameter's own: targetkid copies.
        targetkid(p, 0, intregs[2]);
        return;
    }
    Node *load = make_node(LOAD + opkind(q->op), q, nullptr, q->syms[0]);
    load->count = (short)(q->count - 1);
    q->count = 1;
    load->syms[RX] = intregs[2];
    p->kids[0] = load;
}

void targetnode(Node *p) {
    assert(p);
    int op = generic(p->op) + optype(p->op);
    switch (op) {
    case CNSTI:
    case CNSTU:
    case CNSTP:
        // A zero of one or two bytes is r0 itself.  A four-byte zero takes
        // a pair, which emit2 loads, since r0's pair r0:r1 holds r1 too.
        if (inrange(p, 0, 0) == 0 && opsize(p->op) != 4) {
            setresultreg(p, intregs[0]);
            p->x.registered = 1;
        }
        break;
    case ASGNI:
    case ASGNU:
        // A temporary holding a four-byte zero is read from its register,
        // never recomputed as the zero's "# reg" instruction.
        if (opsize(p->op) == 4 && p->kids[0]->op == VREGP && p->kids[1] != nullptr &&
            generic(p->kids[1]->op) == CNST && inrange(p->kids[1], 0, 0) == 0) {
            Symbol *t = p->kids[0]->syms[0];
            if (t != nullptr && t->temporary && t->u.t.cse == p->kids[1])
                t->u.t.cse = nullptr;
        }
        break;
    case ARGF:
    case ARGI:
    case ARGU:
    case ARGP: {
        assert(p->syms[2]);
        Symbol *r = argumentreg(p->x.argnum, p->syms[2]->u.c.value.ival, optype(p->op), opsize(p->op));
        if (r != nullptr)
            targetkid(p, 0, r);
        break;
    }
    case ASGNB:
        if (p->kids[1] != nullptr && generic(p->kids[1]->op) == INDIR)
            targetkid(p->kids[1], 0, blockbase);
        break;
    case ARGB:
        if (p->kids[0] != nullptr && generic(p->kids[0]->op) == INDIR)
            targetkid(p->kids[0], 0, blockbase);
        break;
    case CALLF:
        setresultreg(p, floatpairs[0]);
        break;
    case CALLI:
    case CALLU:
    case CALLP:
        setresultreg(p, resultreg(p));
        break;
    case RETF:
        targetkid(p, 0, floatpairs[0]);
        break;
    case RETI:
    case RETU:
    case RETP:
        // A four-byte value takes the pair r2:r3, so that the allocator
        // knows both registers are written.
        if (opsize(p->op) != 4 || !r3param)
            targetkid(p, 0, resultreg(p));
        else
            copyresult(p);
        break;
    case DIVI:
    case DIVU:
    case MODI:
    case MODU:
    case MULI:
    case MULU:
        // Run-time routines: the operands in r3 and r4, or for four bytes
        // in the pairs r3:r4 and r5:r6, the result in r2 (r2:r3).  A
        // two-byte multiply is an instruction of its own.
        if (opsize(p->op) == 4) {
            setresultreg(p, longpairs[2]);
            targetkid(p, 0, argpair3);
            targetkid(p, 1, operandpair5);
        } else if (generic(p->op) != MUL) {
            setresultreg(p, intregs[2]);
            targetkid(p, 0, intregs[3]);
            targetkid(p, 1, intregs[4]);
        }
        break;
    case LSHI:
    case LSHU:
    case RSHI:
    case RSHU:
        // A four-byte shift by a register amount calls a routine that takes
        // the value in r3:r4 and the amount in r5.
        if (opsize(p->op) == 4 && !constshift(p)) {
            setresultreg(p, longpairs[2]);
            targetkid(p, 0, argpair3);
            targetkid(p, 1, intregs[5]);
        }
        break;
    }
}

void spillclobbers(Node *p) {
    assert(p);
    switch (generic(p->op) + optype(p->op)) {
    case CALLF:
        spillregs(0x3c4, IREG, p);
        spillregs(0xf0ff0, FPREG, p);
        break;
    case CALLI:
    case CALLU:
    case CALLP:
        spillregs(0x3c0, IREG, p);
        spillregs(0xf0ff3, FPREG, p);
        break;
    case CALLV:
        spillregs(0x3c4, IREG, p);
        spillregs(0xf0ff3, FPREG, p);
        break;
    }
}

// ------------------------------------------------------------ block copies

void blkfetch(int size, int off, int reg, int tmp) {
    assert(size == 1 || size == 2);
    if (size == 1)
        print_to_output("lb r%d,%d(r%d)\n", tmp, off, reg);
    else {
        assert(salign >= size);
        print_to_output("lw r%d,%d(r%d)\n", tmp, off, reg);
    }
}

void blkstore(int size, int off, int reg, int tmp) {
    assert(size == 1 || size == 2);
    if (size == 1)
        print_to_output("sb r%d,%d(r%d)\n", tmp, off, reg);
    else {
        assert(dalign >= size);
        print_to_output("sw r%d,%d(r%d)\n", tmp, off, reg);
    }
}

void blkloop(int dreg, int doff, int sreg, int soff, int size, int tmps[]);

// Copies size bytes: in units of up to two bytes when both ends are at
// least 2-aligned, byte by byte otherwise (the loads and stores move at
// most a word, and a word only where it is aligned).
void blockcopy(int dreg, int doff, int sreg, int soff, int size, int tmps[]) {
    if (salign >= 2 && dalign >= 2)
        copyblock(dreg, doff, sreg, soff, size, tmps);
    else if (size <= 16)
        copyunrolled(1, dreg, doff, sreg, soff, size, tmps);
    else
        blkloop(dreg, doff, sreg, soff, size, tmps);
}

// Copies more than 16 bytes backwards, 8 at a time, after the odd tail.
void blkloop(int dreg, int doff, int sreg, int soff, int size, int tmps[]) {
    int lab = reserve_label_numbers(1);
    print_to_output("addi r%d,r%d,%d\n", sreg, sreg, size & ~7);
    print_to_output("addi r%d,r%d,%d\n", tmps[2], dreg, size & ~7);
    blockcopy(tmps[2], doff, sreg, soff, size & 7, tmps);
    print_to_output("L%d:\n", lab);
    print_to_output("addi r%d,r%d,%d\n", sreg, sreg, -8);
    print_to_output("addi r%d,r%d,%d\n", tmps[2], tmps[2], -8);
    blockcopy(tmps[2], doff, sreg, soff, 8, tmps);
    print_to_output("cmp r%d,r%d\nbltu L%d\n", dreg, tmps[2], lab);
}

// ------------------------------------------------------------ "#" templates

void emit2(Node *p) {
    int suffix = optype(p->op), size = opsize(p->op);
    switch (generic(p->op) + suffix) {
    case ARGF:
    case ARGI:
    case ARGU:
    case ARGP: {
        int offset = p->syms[2]->u.c.value.ival;
        if (argumentreg(p->x.argnum, offset, suffix, size) != nullptr)
            break;  // already in its register
        int src = regnumber(p->x.kids[0]);
        if (suffix == F)
            print_to_output(size == 4 ? "s.s rf%d,%d(sp)\n" : "s.d rf%d,%d(sp)\n", src, offset);
        else
            print_to_output("s%c r%d,%d(sp)\n", size == 4 ? 'l' : 'w', src, offset);
        break;
    }
    case ASGNB: {
        // Blocks aligned to 4 move in 2-byte units all the same.
        int align = p->syms[1]->u.c.value.ival;
        salign = dalign = align < 2 ? align : 2;
        blockcopy(regnumber(p->x.kids[0]), 0, regnumber(p->x.kids[1]), 0,
                  p->syms[0]->u.c.value.ival, copytemps);
        break;
    }
    case ARGB: {
        // The structure is copied into the outgoing area, where the callee
        // finds it: structures never travel in registers.
        int align = p->syms[1]->u.c.value.ival;
        dalign = 2;
        salign = align < 2 ? align : 2;
        blockcopy(13, p->syms[2]->u.c.value.ival, regnumber(p->x.kids[0]), 0,
                  p->syms[0]->u.c.value.ival, copytemps);
        break;
    }
    case CNSTI:
    case CNSTU:
        // A four-byte zero in its pair.
        if (size == 4 && p->syms[RX] != intregs[0])
            print_to_output("leal r%d,0\n", regnumber(p));
        break;
    }
}

}  // namespace

int floatwarned;  // the floating-point error has been reported

Symbol *xr16wildcard(int opkind, Symbol *intw, Symbol *longw, Symbol *floatw) {
    switch (optype(opkind)) {
    case F:
        return floatw;
    case I:
    case U:
        return opsize(opkind) == 4 ? longw : intw;
    case P:
    case B:
        return intw;
    default:
        return nullptr;
    }
}

int notefloat(void) {
    if (!floatwarned) {
        floatwarned = 1;
        report_error("floating point not implemented\n");
    }
    return 2;
}

Target xr16IR = {
    .charmetric = {1, 1, 0},
    .shortmetric = {2, 2, 0},
    .intmetric = {2, 2, 0},
    .longmetric = {4, 4, 0},
    .longlongmetric = {4, 4, 0},
    .floatmetric = {4, 4, 1},
    .doublemetric = {4, 4, 1},
    .longdoublemetric = {4, 4, 1},
    .ptrmetric = {2, 2, 0},
    .structmetric = {0, 2, 0},
    .little_endian = 0,
    .mulops_calls = 1,
    .wants_callb = 0,
    .wants_argb = 0,
    .left_to_right = 1,
    .wants_dag = 0,
    .unsigned_char = 1,
    .address = address,
    .blockbeg = genblockbeg,
    .blockend = genblockend,
    .defaddress = defaddress,
    .defconst = defconst,
    .defstring = defstring,
    .namesymbol = namesymbol,
    .emitforest = emitforest,
    .export_ = export_,
    .function = function,
    .genforest = genforest,
    .global = global,
    .import = import,
    .local = local,
    .progbeg = progbeg,
    .progend = progend,
    .segment = segment,
    .space = space,
    .dbgblock = nullptr,
    .dbgend = nullptr,
    .dbgfuncend = nullptr,
    .dbginit = dbginit,
    .dbgline = dbgline,
    .dbgsymbol = lines_function,
    .dbgtype = nullptr,
    .x = {
        .max_unaligned_load = 2,
        .rmap = rmap,
        .blkfetch = blkfetch,
        .blkstore = blkstore,
        .blkloop = blkloop,
        xr16_MATCHER_SLOTS,
        .emit2 = emit2,
        .doarg = doarg,
        .targetnode = targetnode,
        .spillclobbers = spillclobbers,
        .refusals = refusals,
    },
};
