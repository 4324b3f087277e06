// alpha.cpp: the alpha/osf record.  The Alpha is a 64-bit little-endian
// machine: longs and pointers take 8 bytes, ints 4, and every integer
// register holds 64 bits.  Instructions come from the grammar alpha.grammar;
// this file holds the register model, the calling convention and frame, the
// data directives in the OSF assembler's dialect, the "#" instructions,
// register targeting, call clobbers, block copies and the line information.
//
// Registers: $0 and $f0 carry results, $16-$21 and $f16-$f21 the first six
// 8-byte argument slots (slot k in $16+k or $f16+k, whichever its type
// takes), $9-$14 and $f2-$f9 hold register variables and survive calls, $26
// is the return address, $27 the procedure value, $29 the global pointer
// $gp, $30 the stack pointer $sp, $31 and $f31 read as zero.  $23 and $f1
// are the scratch of compares and conversions, $24 the assembler's scratch
// of byte stores and divisions.
//
// The frame, from the new $sp upward: outgoing arguments from the seventh
// slot on, the saved floating and integer registers, the locals, a free
// quadword, and at the top the save area where the argument registers are
// homed (48 bytes; 96 in a variadic function, whose lower half takes the
// floating forms of the six slots).  Above the frame top lie the caller's
// stack arguments, so the save area and they form one argument list.
#include "ansic.h"
#include "alpha_matcher.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

Symbol *intreg[32], *fltreg[32];
Symbol *intregw, *fltregw;
Symbol *blockreg;  // $1 holding $2-$4: a block copy's source address

// The registers that copyblock is handed: entries 0 and 1 carry data,
// entry 2 is blkloop's moving destination pointer.
int copytmps[3] = {4, 2, 3};

// Per function.
bool varargs;            // the function takes a variable argument list
int savearea;            // 48, or 96 when varargs
Symbol *paramregs[6];    // the argument register of parameters 0-5, or null
Symbol *scratchslot;     // the conversions' scratch quadword, from the frame top

int lastseg;             // the last segment passed to segment
// The ".file"/".loc" lines of "-g"
LineRecords lines = {".file 2,\"%s\"\n", ".loc 2,%d\n", nullptr};

int popcount(unsigned mask) {
    int n = 0;
    for (; mask != 0; mask &= mask - 1)
        n++;
    return n;
}

// The register that carries the argument at the given byte offset of the
// argument list, or null when it travels on the stack.
Symbol *argumentreg(int offset, int suffix) {
    if (offset >= 48)
        return nullptr;
    return suffix == F ? fltreg[16 + offset / 8] : intreg[16 + offset / 8];
}

Symbol *rmap(int opk) {
    switch (optype(opk)) {
    case F:
        return fltregw;
    case I:
    case U:
    case P:
    case B:
        return intregw;
    }
    return nullptr;
}

// ------------------------------------------------------------ options

// What the record refuses of the options.  The grammar has operators for
// the record's sizes only, and no rule loads a floating constant leaf.  The
// type options take power-of-two alignments only, and ".align" and the
// 8-byte argument slots express those up to 8.  The code generator takes
// trees without shared nodes; the grammar has no rule for a call that
// delivers a structure; the calling convention passes structures by value,
// gives arguments their slots in the order they arrive, and is that of a
// little-endian machine.
#define ALPHA_METRIC(opt, name, n, mem)                                                  \
    {.option = opt, .sizes = SIZES(n), .reason = "this target takes " name " of " #n " bytes"}, \
    {.option = opt, .align = 8, .reason = "this target aligns " name " to at most 8 bytes"}, \
    {.option = opt, .inmemory = mem, .reason = "this target keeps " name " constants in memory"}
const Refusal refusals[] = {
    ALPHA_METRIC("-charmetric=", "char", 1, false),
    ALPHA_METRIC("-shortmetric=", "short", 2, false),
    ALPHA_METRIC("-intmetric=", "int", 4, false),
    ALPHA_METRIC("-longmetric=", "long", 8, false),
    ALPHA_METRIC("-longlongmetric=", "long long", 8, false),
    ALPHA_METRIC("-floatmetric=", "float", 4, true),
    ALPHA_METRIC("-doublemetric=", "double", 8, true),
    ALPHA_METRIC("-longdoublemetric=", "long double", 8, true),
    ALPHA_METRIC("-ptrmetric=", "pointer", 8, false),
    {.option = "-structmetric=", .align = 8,
     .reason = "this target aligns structures to at most 8 bytes"},
    {.option = "-wants_dag=", .flag = 0, .reason = "this target takes no shared nodes"},
    {.option = "-wants_callb=", .flag = 0,
     .reason = "this target returns structures through an address"},
    {.option = "-wants_argb=", .flag = 1, .reason = "this target passes structures by value"},
    {.option = "-left_to_right=", .flag = 1,
     .reason = "this target evaluates arguments left to right"},
    {.option = "-little_endian=", .flag = 1, .reason = "this target is little-endian"},
    {},
};
#undef ALPHA_METRIC

// ------------------------------------------------------------ storage

void progbeg(int argc, char *argv[]) {
    int one = 1;
    swapwords = (*(unsigned char *)&one == 1) != (int)IR->little_endian;
    genoptions(argc, argv);
    for (int i = 0; i < 32; i++)
        fltreg[i] = newregister("%d", i, 1, FPREG);
    for (int i = 0; i < 32; i++)
        intreg[i] = newregister("%d", i, 1, IREG);
    intreg[29]->x.name = intern_c_string("gp");
    intreg[30]->x.name = intern_c_string("sp");
    fltregw = newwildcard(fltreg);
    intregw = newwildcard(intreg);
    tempregs[IREG] = 0xa4001fe;
    tempregs[FPREG] = 0x7fc0fc00;
    varregs[IREG] = 0x7e00;
    varregs[FPREG] = 0x3fc;
    blockreg = newregister("1", 1, 15, IREG);
    lastseg = 0;
    lines.named = nullptr;
}

void progend(void) {}

void segment(int s) {
    lastseg = s;
    switch (s) {
    case SEG_CODE: output_string(".text\n"); break;
    case SEG_DATA: output_string(".sdata\n"); break;
    case SEG_LIT: output_string(".rdata\n"); break;
    }
}

void namesymbol(Symbol *p) {
    if (p->scope >= LOCAL && p->sclass == STATIC)
        p->x.name = format_to_interned_string("L.%d", reserve_label_numbers(1));
    else if (p->generated)
        p->x.name = prefixed_symbol_name(p, "L.", p->name);
    else {
        assert(p->scope != CONSTANTS || isint(p->type) || isptr(p->type));
        p->x.name = p->name;
    }
}

void address(Symbol *q, Symbol *p, int n) {
    if (p->scope == GLOBAL || p->sclass == STATIC || p->sclass == EXTERN)
        q->x.name = format_to_interned_string("%s%s%D", p->x.name, n >= 0 ? "+" : "", n);
    else {
        assert(n <= INT_MAX && n >= INT_MIN);
        // Frame offsets wrap around as the machine's address arithmetic does.
        q->x.offset = (int)((unsigned)p->x.offset + (unsigned)n);
        q->x.name = intern_decimal(q->x.offset);
    }
}

void local(Symbol *p) {
    if (!tryregvar(p, (*IR->x.rmap)(type_suffix_code(p->type))))
        allocauto(p);
}

void defaddress(Symbol *p) { print_to_output(".quad %s\n", p->x.name); }

// An 8-byte datum in lower-case hexadecimal.  The formatter has no 64-bit
// hexadecimal directive, so the text is made here; a signed constant's
// uval is its value's 64-bit pattern.
void printquad(unsigned long long n) {
    char buf[32];
    snprintf(buf, sizeof buf, "%llx", n);
    print_to_output(".quad 0x%s\n", buf);
}

void defconst(int suffix, int size, Value v) {
    if (suffix == F && size == 4) {
        float f = (float)v.dval;
        unsigned bits;
        memcpy(&bits, &f, sizeof bits);
        print_to_output(".long 0x%x\n", bits);
    } else if (suffix == F && size == 8) {
        unsigned halves[2];
        memcpy(halves, &v.dval, sizeof halves);
        print_to_output(".long 0x%x\n.long 0x%x\n", halves[swapwords], halves[1 - swapwords]);
    } else if (suffix == P)
        printquad((unsigned long long)(uintptr_t)v.pval);
    else if (size == 1)
        print_to_output(".byte 0x%x\n", (unsigned)v.uval);
    else if (size == 2)
        print_to_output(".word 0x%x\n", (unsigned)(v.uval & 0xffff));
    else if (size == 4)
        print_to_output(".long 0x%x\n", (unsigned)v.uval);
    else if (size == 8)
        printquad(v.uval);
}

void defstring(int len, const char *s) { output_byte_lines(".byte ", len, s); }

void export_(Symbol *p) { print_to_output(".globl %s\n", p->x.name); }

void import(Symbol *p) {
    if (!isfunc(p->type))
        print_to_output(".extern %s %d\n", p->name, p->type->size);
}

void global(Symbol *p) {
    if (p->u.seg == SEG_DATA || p->u.seg == SEG_LIT) {
        // checkoptions admits the alignments 1, 2, 4 and 8 only.
        assert(p->type->align <= 8);
        print_to_output(".align %c\n", ".01.2...3"[p->type->align]);
        print_to_output("%s:\n", p->x.name);
    } else if (p->sclass == STATIC || strict_level >= 2)
        print_to_output(".lcomm %s,%d\n", p->x.name, p->type->size);
    else
        print_to_output(".comm %s,%d\n", p->x.name, p->type->size);
}

void space(int n) {
    if (lastseg != SEG_BSS)
        print_to_output(".space %d\n", n);
}

// ------------------------------------------------------------ line information

void dbginit(const char *file, int, char *[]) { lines_begin(&lines, file); }

void dbgline(SourcePos *pos) { lines_at(&lines, pos); }

// ------------------------------------------------------------ functions

// The size of a parameter's type in whole 8-byte slots.
long long slotbytes(Type *ty) { return ((long long)(ty->size > 0 ? ty->size : 0) + 7) & ~7LL; }

void function(Symbol *f, Symbol *caller[], Symbol *callee[], int ncalls) {
    usedregs[IREG] = usedregs[FPREG] = 0;
    freeregs[IREG] = freeregs[FPREG] = ~0u;
    maxlocaloffset = localoffset = maxargspace = 0;
    int n = 0;
    while (callee[n] != nullptr)
        n++;
    varargs = is_variadic(f->type) || (n > 0 && strcmp(callee[n - 1]->name, "va_alist") == 0);
    savearea = varargs ? 96 : 48;
    // The conversions' scratch is the free quadword below the save area:
    // 56 bytes below the frame top, or 104 where the save area is 96 bytes
    // and 56 would be the home of $f21.
    scratchslot = int_constant_symbol(varargs ? -104 : -56);
    for (int i = 0; i < 6; i++)
        paramregs[i] = nullptr;
    long long o = 0;      // the running offset in the argument list
    long long end = 0;    // the end of the last of the first six parameters
    int i;
    for (i = 0; callee[i] != nullptr; i++) {
        Symbol *p = callee[i], *q = caller[i];
        assert(q);
        if (o > INT_MAX - 96) {
            report_error("size of parameters exceeds %d bytes\n", INT_MAX - 96);
            o = INT_MAX - 96;
        }
        Type *pty = unqual(p->type);
        long long d = isfloat(pty) && varargs && o < 48 ? o - 96 : o - 48;
        p->x.offset = q->x.offset = (int)d;
        p->x.name = q->x.name = intern_decimal((int)d);
        // checkoptions admits power-of-two alignments only.
        o = roundup(o, (long long)(q->type->align > 0 ? q->type->align : 1));
        Symbol *r = argumentreg((int)o, optype(type_suffix_code(q->type)));
        if (i < 6) {
            paramregs[i] = r;
            end = o + slotbytes(q->type);
        }
        o += slotbytes(q->type);
        if (varargs) {
            p->sclass = AUTO;
            continue;
        }
        Type *qty = unqual(q->type);
        if (r != nullptr && ncalls == 0 && !isstruct(qty) && !p->addressed) {
            // The parameter stays in its argument register.
            p->sclass = q->sclass = REGISTER;
            tryregvar(p, r);
            assert(p->x.regnode && p->x.regnode->vbl == p);
            q->x = p->x;
            q->type = p->type;
        } else if (tryregvar(p, (*IR->x.rmap)(type_suffix_code(p->type))) && r != nullptr) {
            // The prologue moves the argument register into p's register.
            assert(q->sclass != REGISTER);
            p->sclass = q->sclass = REGISTER;
            q->type = p->type;
        }
    }
    assert(!caller[i]);
    localoffset = savearea + 8;
    generate_code_list(caller, callee);
    usedregs[IREG] &= 0xf580fe00;
    usedregs[FPREG] &= 0x800003fc;
    if (ncalls != 0 || usedregs[IREG] != 0 || usedregs[FPREG] != 0)
        usedregs[IREG] |= 1u << 26;
    int fs = 8 * popcount(usedregs[FPREG]);
    int is = 8 * popcount(usedregs[IREG]);
    maxargspace = maxargspace > 48 ? maxargspace - 48 : 0;
    if (maxlocaloffset < savearea)
        maxlocaloffset = savearea;
    long long size = ((long long)maxargspace + fs + is + maxlocaloffset + 15) & ~15LL;
    if (size > INT_MAX - 15) {
        report_error("size of frame exceeds %d bytes\n", INT_MAX - 15);
        size = INT_MAX & ~15;
    }
    framesize = (int)size;

    (*IR->segment)(SEG_CODE);
    print_to_output(".ent %s\n", f->x.name);
    print_to_output("%s:\n", f->x.name);
    output_string("ldgp $gp,0($27)\n");
    int v = maxargspace + fs - framesize;
    if (framesize > 0)
        print_to_output("lda $sp,%d($sp)\n", -framesize);
    if (usedregs[FPREG] != 0)
        print_to_output(".fmask 0x%x,%d\n", usedregs[FPREG], v - 8);
    if (usedregs[IREG] != 0)
        print_to_output(".mask 0x%x,%d\n", usedregs[IREG], v + is - 8);
    print_to_output(".frame $sp,%d,$26,%d\n", framesize, savearea);
    int s = maxargspace;
    for (int r = 2; r <= 9; r++)
        if (usedregs[FPREG] & (1u << r)) {
            print_to_output("stt $f%d,%d($sp)\n", r, s);
            s += 8;
        }
    for (int r = 9; r <= 26; r++)
        if (usedregs[IREG] & (1u << r)) {
            print_to_output("stq $%d,%d($sp)\n", r, s);
            s += 8;
        }
    // Parameters that arrived in registers go to their own registers or to
    // their home slots in the save area.
    for (i = 0; i < 6 && callee[i] != nullptr; i++) {
        Symbol *r = paramregs[i];
        if (r == nullptr || r->x.regnode == callee[i]->x.regnode)
            continue;
        Symbol *out = callee[i], *in = caller[i];
        assert(out && in && r && r->x.regnode);
        assert(out->sclass != REGISTER || out->x.regnode);
        int rn = r->x.regnode->number;
        int t = type_suffix_code(in->type);
        if (out->sclass == REGISTER)
            print_to_output(r->x.regnode->set == FPREG ? "fmov $f%d,$f%d\n" : "mov $%d,$%d\n", rn,
                            out->x.regnode->number);
        else {
            int a = in->x.offset + framesize;
            if (r->x.regnode->set == FPREG && optype(t) == F && opsize(t) == 8)
                print_to_output("stt $f%d,%d($sp)\n", rn, a);
            else if (r->x.regnode->set == FPREG && optype(t) == F && opsize(t) == 4)
                print_to_output("sts $f%d,%d($sp)\n", rn, a);
            else
                for (int k = rn; k < rn + (in->type->size + 7) / 8 && k <= 21; k++)
                    print_to_output("stq $%d,%d($sp)\n", k, a + 8 * (k - rn));
        }
    }
    if (varargs) {
        // The unnamed arguments still in registers join the named ones in
        // both forms; without a named parameter all six slots are saved.
        for (long long k = end / 8; k <= 5; k++) {
            print_to_output("stq $%d,%d($sp)\n", (int)(16 + k), framesize + 8 * (int)k - 48);
            print_to_output("stt $f%d,%d($sp)\n", (int)(16 + k), framesize + 8 * (int)k - 96);
        }
    }
    output_string(".prologue 1\n");
    emitcode();
    s = maxargspace;
    for (int r = 2; r <= 9; r++)
        if (usedregs[FPREG] & (1u << r)) {
            print_to_output("ldt $f%d,%d($sp)\n", r, s);
            s += 8;
        }
    for (int r = 9; r <= 26; r++)
        if (usedregs[IREG] & (1u << r)) {
            print_to_output("ldq $%d,%d($sp)\n", r, s);
            s += 8;
        }
    if (framesize > 0)
        print_to_output("lda $sp,%d($sp)\n", framesize);
    output_string("ret\n");
    print_to_output(".end %s\n", f->x.name);
}

// ------------------------------------------------------------ arguments

void doarg(Node *p) {
    assert(p && p->syms[0]);
    int size = p->syms[0]->u.c.value.ival;
    p->syms[2] = int_constant_symbol(allocarg(8, (int)((size + 7LL) & ~7LL)));
}

// ------------------------------------------------------------ targeting

void targetnode(Node *p) {
    assert(p);
    switch (generic(p->op) + optype(p->op)) {
    case CNSTF:
        if (p->syms[0]->u.c.value.dval == 0.0) {
            setresultreg(p, fltreg[31]);
            p->x.registered = 1;
        }
        break;
    case CNSTI:
    case CNSTU:
    case CNSTP:
        if (inrange(p, 0, 0) == 0) {
            setresultreg(p, intreg[31]);
            p->x.registered = 1;
        }
        break;
    case ARGF:
    case ARGI:
    case ARGU:
    case ARGP: {
        Symbol *r = argumentreg(p->syms[2]->u.c.value.ival, optype(p->op));
        if (r != nullptr)
            targetkid(p, 0, r);
        break;
    }
    case ARGB:
        targetkid(p->kids[0], 0, blockreg);
        break;
    case ASGNB:
        targetkid(p->kids[1], 0, blockreg);
        break;
    case CALLF:
        targetkid(p, 0, intreg[27]);
        setresultreg(p, fltreg[0]);
        break;
    case CALLI:
    case CALLU:
    case CALLP:
        targetkid(p, 0, intreg[27]);
        setresultreg(p, intreg[0]);
        break;
    case CALLV:
        targetkid(p, 0, intreg[27]);
        break;
    case RETF:
        targetkid(p, 0, fltreg[0]);
        break;
    case RETI:
    case RETU:
    case RETP:
        targetkid(p, 0, intreg[0]);
        break;
    case LOADI:
    case LOADU:
        // A 4-byte int is kept sign-extended and a 4-byte unsigned
        // zero-extended in its register.  A copy made of a narrowing or
        // signedness-changing conversion would keep the operand's upper
        // bits, so it becomes the conversion of the low 4 bytes.
        if (opsize(p->op) == 4 && p->kids[0] != nullptr && optype(p->kids[0]->op) != F &&
            (opsize(p->kids[0]->op) != 4 || optype(p->kids[0]->op) != optype(p->op))) {
            p->op = (short)((optype(p->op) == I ? CVI + I : CVU + U) + (4 << 10));
            p->syms[0] = int_constant_symbol(4);
        }
        break;
    case CVIF:
    case CVFI:
        // The scratch quadword that the conversion templates name as %b.
        p->syms[1] = scratchslot;
        break;
    }
}

void spillclobbers(Node *p) {
    assert(p);
    switch (generic(p->op) + optype(p->op)) {
    case ASGNI:
    case ASGNU:
        if (opsize(p->op) <= 2)
            spillregs(0x1000000, IREG, p);
        break;
    case CALLF:
        spillregs(0xa4001ff, IREG, p);
        spillregs(0x7fc0fc00, FPREG, p);
        break;
    case CALLI:
    case CALLU:
    case CALLP:
        spillregs(0xa4001fe, IREG, p);
        spillregs(0x7fc0fc03, FPREG, p);
        break;
    case CALLV:
        spillregs(0xa4001ff, IREG, p);
        spillregs(0x7fc0fc03, FPREG, p);
        break;
    case DIVI:
    case DIVU:
    case MODI:
    case MODU:
        spillregs(0xb000000 & ~p->syms[RX]->x.regnode->mask, IREG, p);
        break;
    }
}

// ------------------------------------------------------------ block copies

void blkfetch(int k, int off, int reg, int tmp) {
    int size = k;
    assert(size == 1 || size == 2 || size == 4 || size == 8);
    if (k == 1)
        print_to_output("ldb $%d,%d($%d)\n", tmp, off, reg);
    else if (k == 2)
        print_to_output("ldw $%d,%d($%d)\n", tmp, off, reg);
    else if (k == 4)
        print_to_output(salign >= 4 ? "ldl $%d,%d($%d)\n" : "uldl $%d,%d($%d)\n", tmp, off, reg);
    else
        print_to_output(salign >= 8 ? "ldq $%d,%d($%d)\n" : "uldq $%d,%d($%d)\n", tmp, off, reg);
}

void blkstore(int k, int off, int reg, int tmp) {
    int size = k;
    assert(size == 1 || size == 2 || size == 4 || size == 8);
    if (k == 1)
        print_to_output("stb $%d,%d($%d)\n", tmp, off, reg);
    else if (k == 2)
        print_to_output("stw $%d,%d($%d)\n", tmp, off, reg);
    else if (k == 4)
        print_to_output(dalign >= 4 ? "stl $%d,%d($%d)\n" : "ustl $%d,%d($%d)\n", tmp, off, reg);
    else
        print_to_output(dalign >= 8 ? "stq $%d,%d($%d)\n" : "ustq $%d,%d($%d)\n", tmp, off, reg);
}

// Copies the whole quadwords of more than 16 bytes from the end backwards,
// after the tail of fewer than 8 bytes.
void blkloop(int dreg, int doff, int sreg, int soff, int size, int tmps[]) {
    int lab = reserve_label_numbers(1);
    print_to_output("addq $%d,%d,$%d\n", sreg, size & ~7, sreg);
    print_to_output("addq $%d,%d,$%d\n", dreg, size & ~7, tmps[2]);
    copyblock(tmps[2], doff, sreg, soff, size & 7, tmps);
    print_to_output("L.%d:\n", lab);
    print_to_output("addq $%d,%d,$%d\n", sreg, -8, sreg);
    print_to_output("addq $%d,%d,$%d\n", tmps[2], -8, tmps[2]);
    copyblock(tmps[2], doff, sreg, soff, 8, tmps);
    print_to_output("cmpult $%d,$%d,$23\nbne $23,L.%d\n", dreg, tmps[2], lab);
}

// ------------------------------------------------------------ "#" templates

void emit2(Node *p) {
    int suffix = optype(p->op), size = opsize(p->op);
    switch (generic(p->op) + suffix) {
    case ARGF:
    case ARGI:
    case ARGU:
    case ARGP: {
        int o = p->syms[2]->u.c.value.ival;
        if (argumentreg(o, suffix) != nullptr)
            break;  // computed straight into its register
        int src = regnumber(p->x.kids[0]);
        if (suffix == F && size == 4)
            print_to_output("sts $f%d,%d($sp)\n", src, o - 48);
        else if (suffix == F && size == 8)
            print_to_output("stt $f%d,%d($sp)\n", src, o - 48);
        else if (suffix != F && (size == 4 || size == 8))
            print_to_output("stq $%d,%d($sp)\n", src, o - 48);
        else
            assert(0);
        break;
    }
    case ARGB: {
        int n = p->syms[2]->u.c.value.ival, soff = 0;
        int src = regnumber(p->x.kids[0]);
        dalign = 8;
        salign = p->syms[1]->u.c.value.ival;
        int size = p->syms[0]->u.c.value.ival;
        for (; n <= 40 && size > 0; soff += 8, n += 8, size -= 8)
            print_to_output("uldq $%d,%d($%d)\n", 16 + n / 8, soff, src);
        if (size > 0)
            copyblock(30, n - 48, src, soff, size, copytmps);
        break;
    }
    case ASGNB:
        salign = dalign = p->syms[1]->u.c.value.ival;
        copyblock(regnumber(p->x.kids[0]), 0, regnumber(p->x.kids[1]), 0,
                  p->syms[0]->u.c.value.ival, copytmps);
        break;
    }
}

}  // namespace

Target alphaosfIR = {
    .charmetric = {1, 1, 0},
    .shortmetric = {2, 2, 0},
    .intmetric = {4, 4, 0},
    .longmetric = {8, 8, 0},
    .longlongmetric = {8, 8, 0},
    .floatmetric = {4, 4, 1},
    .doublemetric = {8, 8, 1},
    .longdoublemetric = {8, 8, 1},
    .ptrmetric = {8, 8, 0},
    .structmetric = {0, 1, 0},
    .little_endian = 1,
    .mulops_calls = 0,
    .wants_callb = 0,
    .wants_argb = 1,
    .left_to_right = 1,
    .wants_dag = 0,
    .unsigned_char = 0,
    .address = address,
    .blockbeg = genblockbeg,
    .blockend = genblockend,
    .defaddress = defaddress,
    .defconst = defconst,
    .defstring = defstring,
    .namesymbol = namesymbol,
    .emitforest = emitinsts,
    .export_ = export_,
    .function = function,
    .genforest = geninsts,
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
        .max_unaligned_load = 1,
        .rmap = rmap,
        .blkfetch = blkfetch,
        .blkstore = blkstore,
        .blkloop = blkloop,
        alpha_MATCHER_SLOTS,
        .emit2 = emit2,
        .doarg = doarg,
        .targetnode = targetnode,
        .spillclobbers = spillclobbers,
        .refusals = refusals,
    },
};
