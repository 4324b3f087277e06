// mips.cpp: the mips/irix record, which writes assembly for 32-bit
// big-endian MIPS in the IRIX assembler's dialect.  Instructions come from
// the grammar mips.grammar; this file holds the register model, the
// calling convention and frame, position-independent code, the data and
// section lines, the "#" instructions, register targeting, call clobbers,
// block copies and the line records of "-g".
//
// Registers: $0 reads as zero; $2 carries integer results and $f0 floating
// ones; $4-$7 and the pairs $f12 and $f14 carry the first 16 bytes of
// arguments; $8-$15 and $24 hold temporaries, $16-$23 and $30 register
// variables (saved by the functions that use them), $25 a call's address,
// $29 is $sp and $31 the return address.  Floating registers are used as
// even/odd pairs, one pair per value of either size; $f2 is the scratch of
// the conversions to integer, $3 that of block copies.
//
// The frame, from the new $sp upward: the outgoing arguments (at least 16
// bytes, the callees' home for $4-$7, when the function calls), the saved
// floating pairs, the saved integer registers, filler to a multiple of 16,
// the locals (a local at offset -k lives at framesize - k), and above the
// frame the caller's outgoing area, where parameter k lives at
// framesize + k.
//
// With position-independent code (the default) every function sets $gp
// from $25 (.cpload), a function that calls keeps $gp in $25's save slot
// (.cprestore), switch tables hold $gp-relative entries (.gpword) and the
// indirect jump through them adds $gp (.cpadd).
#include "mips/mips.h"
#include "mips_matcher.h"

#include <climits>

namespace mips {
int picflag;
}

using mips::picflag;

namespace {

Symbol *intreg[32];  // $0-$31; $29 is named "sp"
Symbol *fltreg[32];  // the pairs $f0, $f2 ... $f30, by even number
Symbol *intregw, *fltregw;
Symbol *dblpair;     // $6 and $7: a double second argument after an integer
Symbol *blockreg;    // $8, holding $9 and $10: a block copy's source

// The registers that copyblock is handed: entries 0 and 1 carry data,
// entry 2 is blkloop's running destination.
int copytmps[3] = {3, 9, 10};

int sdatalimit = 8;  // initialized data of 1 to this many bytes is small
int lastseg;         // the segment last passed to segment, 0 before any
// The ".file"/".loc" lines of "-g"
LineRecords lines = {".file 2,\"%s\"\n", ".loc 2,%d\n", nullptr};

Symbol *paramregs[4];  // the argument register of parameters 0-3, or null
int argindex;          // the number of the next argument of a call
int targetarg0type;    // the suffix of argument 0, as targetnode met it
int emitarg0type;      // the suffix of argument 0, as emit2 met it

// Sums of frame offsets, which wrap around as the machine's address
// arithmetic does (only frames already reported as too large come near).
int addwrap(int a, int b) { return (int)((unsigned)a + (unsigned)b); }

int popcount(unsigned mask) {
    int n = 0;
    for (; mask != 0; mask &= mask - 1)
        n++;
    return n;
}

// ------------------------------------------------------------ options

// What the record refuses of the options.  The grammar has operators for
// the sizes below only, and no rule loads a floating constant, so floating
// constants live in memory.  The front end takes only alignments that are
// powers of two and divide their type's size, so only a structure's may
// exceed 8, which neither the argument offsets of the calling convention
// nor ".align" can express.  The code generator takes forests without
// shared nodes; the grammar has no rule for a call that delivers a
// structure; arguments get their registers in the order they arrive, and
// structures travel by value.
#define MIPS_METRIC(opt, type, n, bytes, memory)                                         \
    {.option = opt, .sizes = SIZES(n), .reason = "this target takes " type " of " bytes}, \
    {.option = opt, .inmemory = memory, .reason = "this target keeps " type " constants in memory"}
const Refusal refusals[] = {
    MIPS_METRIC("-charmetric=", "char", 1, "1 byte", false),
    MIPS_METRIC("-shortmetric=", "short", 2, "2 bytes", false),
    MIPS_METRIC("-intmetric=", "int", 4, "4 bytes", false),
    MIPS_METRIC("-longmetric=", "long", 4, "4 bytes", false),
    MIPS_METRIC("-longlongmetric=", "long long", 4, "4 bytes", false),
    MIPS_METRIC("-floatmetric=", "float", 4, "4 bytes", true),
    MIPS_METRIC("-doublemetric=", "double", 8, "8 bytes", true),
    MIPS_METRIC("-longdoublemetric=", "long double", 8, "8 bytes", true),
    MIPS_METRIC("-ptrmetric=", "pointer", 4, "4 bytes", false),
    {.option = "-structmetric=", .align = 8,
     .reason = "this target aligns structures to at most 8 bytes"},
    {.option = "-wants_dag=", .flag = 0, .reason = "this target takes no shared nodes"},
    {.option = "-wants_callb=", .flag = 0,
     .reason = "this target returns structures through an address"},
    {.option = "-left_to_right=", .flag = 1,
     .reason = "this target evaluates arguments left to right"},
    {.option = "-wants_argb=", .flag = 1, .reason = "this target passes structures by value"},
    {},
};
#undef MIPS_METRIC

bool goodalign(int a) { return a == 1 || a == 2 || a == 4 || a == 8; }

// "-G" followed by a number sets the small-data limit; "-pic=0" and
// "-pic=1" turn position-independent code off and on.  A later argument
// overrides an earlier one.
void readoptions(int argc, char *argv[]) {
    for (int i = 1; i < argc; i++)
        if (strncmp(argv[i], "-G", 2) == 0) {
            // The leading decimal number, held to the range of an int.
            const char *s = argv[i] + 2;
            bool negative = *s == '-';
            if (*s == '-' || *s == '+')
                s++;
            long long n = 0;
            for (; *s >= '0' && *s <= '9'; s++)
                if (n <= INT_MAX)
                    n = n * 10 + (*s - '0');
            if (n > INT_MAX)
                n = negative ? -(long long)INT_MAX - 1 : INT_MAX;
            sdatalimit = (int)(negative ? -n : n);
        } else if (strcmp(argv[i], "-pic=0") == 0 || strcmp(argv[i], "-pic=1") == 0)
            picflag = argv[i][5] - '0';
}

// ------------------------------------------------------------ registers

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

void progbeg(int argc, char *argv[]) {
    int one = 1;
    int hostlittle = *(unsigned char *)&one == 1;
    swapwords = hostlittle != (int)IR->little_endian;
    output_string(".set reorder\n");
    picflag = !IR->little_endian;
    genoptions(argc, argv);
    readoptions(argc, argv);
    for (int i = 0; i < 32; i += 2)
        fltreg[i] = newregister("%d", i, 3, FPREG);
    for (int i = 0; i < 32; i++)
        intreg[i] = newregister("%d", i, 1, IREG);
    intreg[29]->x.name = intern_c_string("sp");
    dblpair = newregister("6", 6, 3, IREG);
    fltregw = newwildcard(fltreg);
    intregw = newwildcard(intreg);
    tempregs[IREG] = 0x100ff00;    // $8-$15, $24
    tempregs[FPREG] = 0xf0ff0;     // $f4-$f10, $f16, $f18
    varregs[IREG] = 0x40ff0000;    // $16-$23, $30
    varregs[FPREG] = 0xfff00000;   // $f20-$f30
    blockreg = newregister("8", 8, 7, IREG);
    lastseg = 0;
    lines.named = nullptr;
}

void progend(void) {}

// The register that carries an argument or parameter, or null when it
// travels on the stack only.  Of the first 16 bytes, a floating first
// argument goes to $f12, and a floating second one to $f14 when the first
// was floating too, or as a double to the pair $6-$7; every other argument
// goes to $4 + offset/4, floating or not.  suffix0 is the suffix of
// argument 0 of the same call.
Symbol *argumentreg(int argnum, int offset, int suffix, int size, int suffix0) {
    if (offset > 12)
        return nullptr;  // also an offset held at the largest int after its error
    assert((offset & 3) == 0);
    if (argnum == 0 && suffix == F)
        return fltreg[12];
    if (argnum == 1 && suffix == F && suffix0 == F)
        return fltreg[14];
    if (argnum == 1 && suffix == F && size == 8)
        return dblpair;
    return intreg[4 + offset / 4];
}

// ------------------------------------------------------------ storage

void segment(int s) {
    lastseg = s;
    switch (s) {
    case SEG_CODE: output_string(".text\n"); break;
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
        // Frame offsets wrap around as the machine's address arithmetic does.
        q->x.offset = addwrap(p->x.offset, n);
        q->x.name = intern_decimal(q->x.offset);
    }
}

void local(Symbol *p) {
    if (!tryregvar(p, (*IR->x.rmap)(type_suffix_code(p->type))))
        allocauto(p);
}

void export_(Symbol *p) { output_name_line(".globl ", p->x.name, "\n"); }

void import(Symbol *p) {
    if (!isfunc(p->type))
        print_to_output(".extern %s %d\n", p->name, p->type->size);
}

// The power of two of an alignment of 1, 2, 4 or 8, as ".align" wants it.
// The record's refusals leave no other alignment but that of an
// incomplete type, which the front end has reported as an error.
char alignchar(int align) {
    return goodalign(align) ? ".01.2...3"[align] : '0';
}

void global(Symbol *p) {
    if (p->u.seg == SEG_BSS) {
        print_to_output(p->sclass == STATIC || strict_level >= 2 ? ".lcomm %s,%d\n" : ".comm %s,%d\n",
                        p->x.name, p->type->size);
        return;
    }
    if (p->u.seg == SEG_DATA)
        print_to_output(p->type->size == 0 || p->type->size > sdatalimit ? ".data\n" : ".sdata\n");
    output_string(".align ");
    output_char(alignchar(p->type->align));
    output_char('\n');
    output_name_line("", p->x.name, ":\n");
}

void defaddress(Symbol *p) {
    output_name_line(picflag && p->scope == LABELS ? ".gpword " : ".word ", p->x.name, "\n");
}

void defstring(int len, const char *s) { output_byte_lines(".byte ", len, s); }

void space(int n) {
    if (lastseg != SEG_BSS)
        output_decimal_line(".space ", n, "\n");
}

// ------------------------------------------------------------ debugging

void dbginit(const char *file, int, char *[]) { lines_begin(&lines, file); }

void dbgline(SourcePos *pos) { lines_at(&lines, pos); }

// ------------------------------------------------------------ functions

int suffixof(Type *ty) { return optype(type_suffix_code(ty)); }

// Lays out the parameters: each at the next multiple of its alignment,
// then rounded up to 4 bytes.  A parameter of a function that calls
// nothing may stay in its argument register; otherwise it may get a
// register variable of its own that the prologue loads, or it lives in
// its slot, where the prologue stores the register it arrived in.
void layoutparams(Symbol *caller[], Symbol *callee[], int ncalls, bool varargs) {
    int i;
    for (i = 0; callee[i] != nullptr; i++) {
        Symbol *p = callee[i], *q = caller[i];
        assert(q);
        localoffset = growframe(localoffset, 0, q->type->align, "parameters");
        p->x.offset = q->x.offset = localoffset;
        p->x.name = q->x.name = intern_decimal(localoffset);
        Symbol *r = argumentreg(i, localoffset, suffixof(q->type), q->type->size,
                                suffixof(caller[0]->type));
        if (i < 4)
            paramregs[i] = r;
        localoffset = growframe(localoffset, q->type->size, 4, "parameters");
        if (varargs) {
            p->sclass = AUTO;
            continue;
        }
        // A float parameter of an old-style definition arrives as a double:
        // it cannot stay in its register as a float, so it takes the way
        // through memory, where the front end converts it.
        if (r != nullptr && ncalls == 0 && !isstruct(q->type) && !p->addressed &&
            !(isfloat(q->type) && r->x.regnode->set == IREG) &&
            !(isfloat(q->type) && p->type->size != q->type->size)) {
            p->sclass = q->sclass = REGISTER;
            tryregvar(p, r);
            assert(p->x.regnode && p->x.regnode->vbl == p);
            q->x = p->x;
            q->type = p->type;
        } else if (tryregvar(p, (*IR->x.rmap)(type_suffix_code(p->type))) && r != nullptr &&
                   (isint(p->type) || p->type == q->type)) {
            assert(q->sclass != REGISTER);
            p->sclass = q->sclass = REGISTER;
            q->type = p->type;
        }
    }
    assert(!caller[i]);
}

// Moves or stores the parameters that arrived in registers and do not
// stay there; a variadic function also stores the argument registers that
// follow its named parameters, so that all its arguments lie in a row.
void homeparams(Symbol *caller[], Symbol *callee[], bool varargs) {
    int i;
    for (i = 0; i < 4 && callee[i] != nullptr; i++) {
        Symbol *r = paramregs[i];
        if (r == nullptr || r->x.regnode == callee[i]->x.regnode)
            continue;
        Symbol *out = callee[i], *in = caller[i];
        assert(out && in && r && r->x.regnode);
        assert(out->sclass != REGISTER || out->x.regnode);
        int rn = r->x.regnode->number;
        int set = r->x.regnode->set;
        int size = in->type->size;
        bool flt = isfloat(in->type);
        if (out->sclass == REGISTER && (isint(out->type) || out->type == in->type)) {
            int on = out->x.regnode->number;
            if (set == FPREG && flt && size == 8)
                print_to_output("mov.d $f%d,$f%d\n", on, rn);
            else if (set == FPREG && flt && size == 4)
                print_to_output("mov.s $f%d,$f%d\n", on, rn);
            else if (set == IREG && flt && size == 8)
                print_to_output("mtc1.d $%d,$f%d\n", rn, on);
            else if (set == IREG && flt && size == 4)
                print_to_output("mtc1 $%d,$f%d\n", rn, on);
            else
                print_to_output("move $%d,$%d\n", on, rn);
        } else {
            int o = addwrap(in->x.offset, framesize);
            if (set == FPREG && flt && size == 8)
                print_to_output("s.d $f%d,%d($sp)\n", rn, o);
            else if (set == FPREG && flt && size == 4)
                print_to_output("s.s $f%d,%d($sp)\n", rn, o);
            else
                for (int k = rn; k < rn + (size + 3) / 4 && k <= 7; k++)
                    print_to_output("sw $%d,%d($sp)\n", k, addwrap(o, 4 * (k - rn)));
        }
    }
    if (varargs && i > 0 && callee[i - 1] != nullptr) {
        Symbol *last = callee[i - 1];
        long long end = (long long)last->x.offset + (last->type->size > 0 ? last->type->size : 0);
        for (long long k = (end + 3) / 4; k <= 3; k++)
            print_to_output("sw $%d,%d($sp)\n", (int)k + 4, framesize + 4 * (int)k);
    }
}

// A save or a restore of register reg in the frame slot at offset: op is
// "sw $", "lw $", "s.d $f" or "l.d $f".
void frameslot(const char *op, int reg, int offset) {
    output_string(op);
    output_decimal(reg);
    output_char(',');
    output_decimal(offset);
    output_string("($sp)\n");
}

void function(Symbol *f, Symbol *caller[], Symbol *callee[], int ncalls) {
    usedregs[IREG] = usedregs[FPREG] = 0;
    freeregs[IREG] = freeregs[FPREG] = ~0u;
    maxargspace = maxlocaloffset = localoffset = 0;
    for (Symbol *&r : paramregs)
        r = nullptr;
    int n = 0;
    while (callee[n] != nullptr)
        n++;
    bool varargs = is_variadic(f->type) || (n > 0 && strcmp(callee[n - 1]->name, "va_alist") == 0);
    layoutparams(caller, callee, ncalls, varargs);
    localoffset = 0;
    generate_code_list(caller, callee);

    // The registers to save: those of the callee-saved kind that the body
    // uses, $31 when it calls, and $25's slot for $gp under PIC.
    if (ncalls != 0)
        usedregs[IREG] |= 1u << 31;
    usedregs[IREG] &= 0xc0ff0000;
    usedregs[FPREG] &= 0xfff00000;
    if (picflag && ncalls != 0)
        usedregs[IREG] |= 1u << 25;
    maxargspace = growframe(maxargspace, 0, usedregs[FPREG] != 0 ? 8 : 4, "arguments");
    if (ncalls != 0 && maxargspace < 16)
        maxargspace = 16;
    int fs = 4 * popcount(usedregs[FPREG]);
    int is = 4 * popcount(usedregs[IREG]);
    long long size = ((long long)maxargspace + fs + is + maxlocaloffset + 15) & ~15LL;
    if (size > INT_MAX - 16) {
        report_error("size of frame exceeds %d bytes\n", INT_MAX - 16);
        size = (INT_MAX - 16) & ~15;
        maxargspace = 0;  // so that the save area's offsets stay in range
    }
    framesize = (int)size;

    segment(SEG_CODE);
    output_name_line(".align 2\n.ent ", f->x.name, "\n");
    output_name_line("", f->x.name, ":\n");
    int v = (int)((long long)maxargspace + fs - framesize);
    output_decimal_line(".frame $sp,", framesize, ",$31\n");
    if (picflag)
        output_string(".set noreorder\n.cpload $25\n.set reorder\n");
    if (framesize > 0)
        output_decimal_line("addu $sp,$sp,", -framesize, "\n");
    if (usedregs[FPREG] != 0)
        print_to_output(".fmask 0x%x,%d\n", usedregs[FPREG], v - 8);
    if (usedregs[IREG] != 0) {
        output_hex_line(".mask 0x", usedregs[IREG], ",");
        output_decimal_line("", v + is - 4, "\n");
    }
    int s = maxargspace;
    for (int i = 20; i <= 30; i += 2)
        if (usedregs[FPREG] & (3u << i)) {
            frameslot("s.d $f", i, s);
            s += 8;
        }
    for (int i = 16; i <= 31; i++)
        if (usedregs[IREG] & (1u << i)) {
            if (i == 25)
                print_to_output(".cprestore %d\n", s);
            else
                frameslot("sw $", i, s);
            s += 4;
        }
    homeparams(caller, callee, varargs);
    emitcode();
    s = maxargspace;
    for (int i = 20; i <= 30; i += 2)
        if (usedregs[FPREG] & (3u << i)) {
            frameslot("l.d $f", i, s);
            s += 8;
        }
    for (int i = 16; i <= 31; i++)
        if (usedregs[IREG] & (1u << i)) {
            frameslot("lw $", i, s);
            s += 4;
        }
    if (framesize > 0)
        output_decimal_line("addu $sp,$sp,", framesize, "\n");
    output_string("j $31\n");
    output_name_line(".end ", f->x.name, "\n");
}

// ------------------------------------------------------------ arguments

// Every argument starts at a multiple of 4 of the outgoing area, or of its
// own alignment when that is larger.
void doarg(Node *p) {
    assert(p && p->syms[0] && p->syms[1]);
    if (argspace == 0)
        argindex = 0;
    p->x.argnum = (short)argindex++;
    int align = p->syms[1]->u.c.value.ival;
    p->syms[2] = int_constant_symbol(allocarg(align < 4 ? 4 : align, p->syms[0]->u.c.value.ival));
}

// ------------------------------------------------------------ targeting

// The record's targetops names the generic operators of the cases below.
void targetnode(Node *p) {
    assert(p);
    int suffix = optype(p->op);
    switch (generic(p->op) + suffix) {
    case CNSTI:
    case CNSTU:
    case CNSTP:
        if (inrange(p, 0, 0) == 0) {
            setresultreg(p, intreg[0]);
            p->x.registered = 1;
        }
        break;
    case ARGF:
    case ARGI:
    case ARGU:
    case ARGP: {
        assert(p->syms[2]);
        Symbol *r = argumentreg(p->x.argnum, p->syms[2]->u.c.value.ival, suffix, opsize(p->op),
                                targetarg0type);
        if (p->x.argnum == 0)
            targetarg0type = suffix;
        if (r != nullptr && !(suffix == F && r->x.regnode->set == IREG))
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
        targetkid(p, 0, intreg[25]);
        setresultreg(p, fltreg[0]);
        break;
    case CALLI:
    case CALLU:
    case CALLP:
        targetkid(p, 0, intreg[25]);
        setresultreg(p, intreg[2]);
        break;
    case CALLV:
        targetkid(p, 0, intreg[25]);
        break;
    case RETF:
        targetkid(p, 0, fltreg[0]);
        break;
    case RETI:
    case RETU:
    case RETP:
        targetkid(p, 0, intreg[2]);
        break;
    }
}

// A call destroys $2 (unless it holds the result), $8-$15, $24 and the
// pairs $f0 (unless it holds the result), $f4-$f10, $f16 and $f18.  Only
// calls clobber anything, as the record's clobberops says.
void spillclobbers(Node *p) {
    assert(p);
    switch (generic(p->op) + optype(p->op)) {
    case CALLF:
        spillregs(0x100ff04, IREG, p);
        spillregs(0xf0ff0, FPREG, p);
        break;
    case CALLI:
    case CALLU:
    case CALLP:
        spillregs(0x100ff00, IREG, p);
        spillregs(0xf0ff3, FPREG, p);
        break;
    case CALLV:
        spillregs(0x100ff04, IREG, p);
        spillregs(0xf0ff3, FPREG, p);
        break;
    }
}

// ------------------------------------------------------------ block copies

// Bytes and halves are fetched zero-extended; units aligned to less than
// their size go through the assembler's unaligned forms.
void blkfetch(int size, int off, int reg, int tmp) {
    assert(size == 1 || size == 2 || size == 4);
    if (size == 1)
        print_to_output("lbu $%d,%d($%d)\n", tmp, off, reg);
    else if (salign >= size && size == 2)
        print_to_output("lhu $%d,%d($%d)\n", tmp, off, reg);
    else if (salign >= size)
        print_to_output("lw $%d,%d($%d)\n", tmp, off, reg);
    else if (size == 2)
        print_to_output("ulhu $%d,%d($%d)\n", tmp, off, reg);
    else
        print_to_output("ulw $%d,%d($%d)\n", tmp, off, reg);
}

void blkstore(int size, int off, int reg, int tmp) {
    if (size == 1)
        print_to_output("sb $%d,%d($%d)\n", tmp, off, reg);
    else if (dalign >= size && size == 2)
        print_to_output("sh $%d,%d($%d)\n", tmp, off, reg);
    else if (dalign >= size)
        print_to_output("sw $%d,%d($%d)\n", tmp, off, reg);
    else if (size == 2)
        print_to_output("ush $%d,%d($%d)\n", tmp, off, reg);
    else
        print_to_output("usw $%d,%d($%d)\n", tmp, off, reg);
}

// Copies more than 16 bytes from the end toward the start: the tail of
// size modulo 8 bytes first, then 8 bytes a round.  The source register
// moves with the copy.
void blkloop(int dreg, int doff, int sreg, int soff, int size, int tmps[]) {
    int lab = reserve_label_numbers(1);
    print_to_output("addu $%d,$%d,%d\n", sreg, sreg, size & ~7);
    print_to_output("addu $%d,$%d,%d\n", tmps[2], dreg, size & ~7);
    copyblock(tmps[2], doff, sreg, soff, size & 7, tmps);
    print_to_output("L.%d:\n", lab);
    print_to_output("addu $%d,$%d,%d\n", sreg, sreg, -8);
    print_to_output("addu $%d,$%d,%d\n", tmps[2], tmps[2], -8);
    copyblock(tmps[2], doff, sreg, soff, 8, tmps);
    print_to_output("bltu $%d,$%d,L.%d\n", dreg, tmps[2], lab);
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
        if (p->x.argnum == 0)
            emitarg0type = suffix;
        Symbol *r = argumentreg(p->x.argnum, offset, suffix, size, emitarg0type);
        int src = regnumber(p->x.kids[0]);
        if (r == nullptr) {
            if (suffix == F)
                print_to_output(size == 4 ? "s.s $f%d,%d($sp)\n" : "s.d $f%d,%d($sp)\n", src, offset);
            else
                print_to_output("sw $%d,%d($sp)\n", src, offset);
        } else if (suffix == F && r->x.regnode->set == IREG)
            print_to_output(size == 4 ? "mfc1 $%d,$f%d\n" : "mfc1.d $%d,$f%d\n",
                            r->x.regnode->number, src);
        break;
    }
    case ARGB: {
        int offset = p->syms[2]->u.c.value.ival;
        int n = p->syms[0]->u.c.value.ival;
        dalign = 4;
        salign = p->syms[1]->u.c.value.ival;
        copyblock(29, offset, regnumber(p->x.kids[0]), 0, n, copytmps);
        for (long long w = offset; w <= 12 && w < (long long)offset + n; w += 4)
            print_to_output("lw $%d,%d($sp)\n", 4 + (int)w / 4, (int)w);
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

Target mipsirixIR = {
    .charmetric = {1, 1, 0},
    .shortmetric = {2, 2, 0},
    .intmetric = {4, 4, 0},
    .longmetric = {4, 4, 0},
    .longlongmetric = {4, 4, 0},
    .floatmetric = {4, 4, 1},
    .doublemetric = {8, 8, 1},
    .longdoublemetric = {8, 8, 1},
    .ptrmetric = {4, 4, 0},
    .structmetric = {0, 1, 0},
    .little_endian = 0,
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
    .defconst = genwordconst,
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
        .max_unaligned_load = 4,
        .rmap = rmap,
        .blkfetch = blkfetch,
        .blkstore = blkstore,
        .blkloop = blkloop,
        mips_MATCHER_SLOTS,
        .emit2 = emit2,
        .doarg = doarg,
        .targetnode = targetnode,
        .targetops = opbit(CNST) | opbit(ARG) | opbit(ASGN) | opbit(CALL) | opbit(RET),
        .spillclobbers = spillclobbers,
        .clobberops = opbit(CALL),
        .refusals = refusals,
    },
};
