// sparc.cpp: the sparc/sun and sparc/solaris records.  Both write the same
// instructions (the grammar sparc.grammar) and differ only in their
// assembler directives: sun uses ".seg", puts an underscore before external
// names and writes no symbol types or sizes; solaris uses ".section",
// starts local names with a dot and writes ".type" and ".size" lines.
//
// Registers follow the register-window convention.  A function that is not
// a leaf opens a new window with save: its parameter words 0-5 arrive in
// %i0-%i5, outgoing argument words 0-5 leave in %o0-%o5, results come back
// in %o0 (or %f0 and the pair %f0-%f1) and the return address is in %i7.
// Values are held in %o1-%o5, %l0-%l7 and %i0-%i5, register variables in
// %l4-%l7 and %i0-%i5; %g1-%g3 are scratch registers of templates and
// block copies.  A leaf (no calls, no frame, no %o or %l register) runs in
// its caller's window: its %i registers are printed as %o registers and it
// returns with retl.
//
// The frame, with %fp the caller's %sp: 64 bytes at [%sp] where the window
// is saved on overflow, the result-area address and the conversions'
// scratch word at [%sp+64], outgoing argument words from [%sp+68] (at
// least six), locals and spill slots below %fp, and the incoming argument
// words from [%fp+68], where parameters that live in memory are homed.
#include "sparc/sparc.h"
#include "sparc_matcher.h"

#include <algorithm>
#include <climits>

namespace {

Symbol *intreg[32];     // g0-g7, o0-o7, l0-l7, i0-i7 by number
Symbol *singlereg[32];  // f0-f31
Symbol *doublereg[32];  // the pairs f0-f1 ... f30-f31, by even number
Symbol *intregw, *singleregw, *doubleregw;

// The registers that copyblock is handed for every structure copy: %g1
// and %g2 carry data, %g3 is blkloop's destination pointer.
int blockcopytmps[3] = {1, 2, 3};

int profiling;       // "-p" or "-pg"
int retvpending;     // the next local is the result-area address
int nestedregvars;   // register variables of blocks below the body's
int currentseg;      // the last segment passed to segment, 0 at first
Symbol *pendingsize; // solaris: the global whose ".size" waits for a size

bool sun(void) { return IR == &sparcsunIR; }

// ------------------------------------------------------------ options

// What the grammar and the calling convention take: the natural sizes and
// alignments (loads and stores need aligned addresses, ldd and std
// doubleword ones), floating constants in memory (no rule loads a floating
// constant leaf), big-endian data, structure results through an address,
// structure arguments as addresses, and trees without shared nodes.
const Refusal sparcrefusals[] = {
    {.option = "-charmetric=", .sizes = SIZES(1), .align = 1, .minalign = 1,
     .reason = "this target takes char of 1 byte aligned to 1"},
    {.option = "-shortmetric=", .sizes = SIZES(2), .align = 2, .minalign = 2,
     .reason = "this target takes short of 2 bytes aligned to 2"},
    {.option = "-intmetric=", .sizes = SIZES(4), .align = 4, .minalign = 4,
     .reason = "this target takes int of 4 bytes aligned to 4"},
    {.option = "-longmetric=", .sizes = SIZES(4), .align = 4, .minalign = 4,
     .reason = "this target takes long of 4 bytes aligned to 4"},
    {.option = "-longlongmetric=", .sizes = SIZES(4), .align = 4, .minalign = 4,
     .reason = "this target takes long long of 4 bytes aligned to 4"},
    {.option = "-floatmetric=", .sizes = SIZES(4), .align = 4, .minalign = 4,
     .reason = "this target takes float of 4 bytes aligned to 4"},
    {.option = "-floatmetric=", .inmemory = true,
     .reason = "this target keeps float constants in memory"},
    {.option = "-doublemetric=", .sizes = SIZES(8), .align = 8, .minalign = 8,
     .reason = "this target takes double of 8 bytes aligned to 8"},
    {.option = "-doublemetric=", .inmemory = true,
     .reason = "this target keeps double constants in memory"},
    {.option = "-longdoublemetric=", .sizes = SIZES(8), .align = 8, .minalign = 8,
     .reason = "this target takes long double of 8 bytes aligned to 8"},
    {.option = "-longdoublemetric=", .inmemory = true,
     .reason = "this target keeps long double constants in memory"},
    {.option = "-ptrmetric=", .sizes = SIZES(4), .align = 4, .minalign = 4,
     .reason = "this target takes pointer of 4 bytes aligned to 4"},
    {.option = "-little_endian=", .flag = 0, .reason = "this target is big-endian"},
    {.option = "-wants_callb=", .flag = 1,
     .reason = "this target returns structures through an address"},
    {.option = "-wants_argb=", .flag = 0,
     .reason = "this target passes structures through an address"},
    {.option = "-wants_dag=", .flag = 0, .reason = "this target takes no shared nodes"},
    {},
};

// ------------------------------------------------------------ registers

void progbeg(int argc, char *argv[]) {
    // genoptions refuses the options that the record cannot take, and a
    // refused flag gets the record's own value back: the byte order is
    // compared after it.
    genoptions(argc, argv);
    int one = 1;
    int hostlittle = *(unsigned char *)&one == 1;
    swapwords = hostlittle != (int)IR->little_endian;
    for (int i = 1; i < argc; i++)
        if (strcmp(argv[i], "-p") == 0 || strcmp(argv[i], "-pg") == 0)
            profiling = 1;
    stablabelprefix = sun() ? "L" : ".LL";
    static const char *const names[] = {"g%d", "o%d", "l%d", "i%d"};
    for (int i = 0; i < 8; i++)
        for (int k = 0; k < 4; k++) {
            Symbol *r = newregister(names[k], i, 1, IREG);
            r->x.regnode->number = (short)(8 * k + i);
            r->x.regnode->mask = 1u << (8 * k + i);
            intreg[8 * k + i] = r;
        }
    intregw = newwildcard(intreg);
    for (int i = 0; i < 32; i++)
        singlereg[i] = newregister("%d", i, 1, FPREG);
    for (int i = 0; i < 32; i += 2)
        doublereg[i] = newregister("%d", i, 3, FPREG);
    singleregw = newwildcard(singlereg);
    doubleregw = newwildcard(doublereg);
    tempregs[IREG] = 0x3fff3e00;
    tempregs[FPREG] = 0xffffffff;
    varregs[IREG] = 0x3ff00000;
    varregs[FPREG] = 0;
    currentseg = 0;
    pendingsize = nullptr;
}

Symbol *rmap(int opk) {
    switch (optype(opk)) {
    case F:
        return opsize(opk) == 4 ? singleregw : doubleregw;
    case I:
    case U:
    case P:
    case B:
        return intregw;
    }
    return nullptr;
}

// ------------------------------------------------------------ output

void segment(int s) {
    currentseg = s;
    static const char *const sunsegs[] = {"text", "bss", "data", "text"};
    static const char *const solarissegs[] = {".text", ".bss", ".data", ".rodata"};
    if (s < SEG_CODE || s > SEG_LIT)
        return;
    if (sun())
        print_to_output(".seg \"%s\"\n", sunsegs[s - 1]);
    else
        print_to_output(".section \"%s\"\n", solarissegs[s - 1]);
}

// Writes the deferred ".size" of the last global whose type had no size,
// if it has one by now.
void flushsize(void) {
    if (pendingsize != nullptr && pendingsize->type->size > 0)
        print_to_output(".size %s,%d\n", pendingsize->x.name, pendingsize->type->size);
    pendingsize = nullptr;
}

void namesymbol(Symbol *p) {
    const char *name;
    if (p->sclass == STATIC && p->scope >= LOCAL)
        name = format_to_interned_string(sun() ? "%d" : ".%d", reserve_label_numbers(1));
    else {
        assert(p->scope != CONSTANTS || isint(p->type) || isptr(p->type));
        name = p->name;
    }
    if (p->scope >= LABELS)
        name = prefixed_symbol_name(p, p->generated ? (sun() ? "L" : ".L") : (sun() ? "_" : ""), name);
    p->x.name = name;
}

void global(Symbol *p) {
    int align = p->type->align, size = p->type->size;
    if (sun()) {
        print_to_output(".align %d\n", align);
        assert(p->u.seg);
        if (p->u.seg == SEG_BSS && (p->sclass == STATIC || strict_level >= 2))
            print_to_output(".reserve %s,%d\n", p->x.name, size);
        else if (p->u.seg == SEG_BSS)
            print_to_output(".common %s,%d\n", p->x.name, size);
        else
            print_to_output("%s:\n", p->x.name);
        return;
    }
    flushsize();
    assert(p->u.seg);
    if (!p->generated) {
        print_to_output(".type %s,#%s\n", p->x.name, isfunc(p->type) ? "function" : "object");
        if (size > 0)
            print_to_output(".size %s,%d\n", p->x.name, size);
        else
            pendingsize = p;
    }
    if (p->u.seg == SEG_BSS && p->sclass == STATIC)
        print_to_output(".local %s\n.common %s,%d,%d\n", p->x.name, p->x.name, size, align);
    else if (p->u.seg == SEG_BSS && strict_level >= 2)
        print_to_output(".align %d\n%s:.skip %d\n", align, p->x.name, size);
    else if (p->u.seg == SEG_BSS)
        print_to_output(".common %s,%d,%d\n", p->x.name, size, align);
    else
        print_to_output(".align %d\n%s:\n", align, p->x.name);
}

void export_(Symbol *p) {
    if (!sun())
        flushsize();
    print_to_output(".global %s\n", p->x.name);
}

void import(Symbol *) {}

void progend(void) {
    if (!sun())
        flushsize();
}

void defaddress(Symbol *p) { print_to_output(".word %s\n", p->x.name); }

void defstring(int len, const char *s) { output_byte_lines(".byte ", len, s); }

void space(int n) {
    if (currentseg != SEG_BSS)
        print_to_output(".skip %d\n", n);
}

// ------------------------------------------------------------ storage

void local(Symbol *p) {
    if (retvpending) {
        assert(p == retv);
        p->x.name = intern_decimal(64);
        p->x.offset = 64;
        p->sclass = AUTO;
        retvpending = 0;
        return;
    }
    // A temporary that arrives as AUTO is a spill slot of the code
    // generator (or a front-end temporary that wants memory): it stays in
    // the frame, since spills store and reload it there.
    Type *ty = unqual(p->type);
    bool scalar = (ty->op <= POINTER && ty->op != FLOAT) || ty->op == ENUM;
    if (scalar && !p->addressed && !(p->temporary && p->sclass == AUTO))
        p->sclass = REGISTER;
    if (!tryregvar(p, rmap(type_suffix_code(p->type))))
        allocauto(p);
    else if (p->scope > LOCAL)
        nestedregvars++;
}

void address(Symbol *p, Symbol *q, int n) {
    if (q->scope == GLOBAL || q->sclass == STATIC || q->sclass == EXTERN)
        p->x.name = format_to_interned_string("%s%s%D", q->x.name, n >= 0 ? "+" : "", (long)n);
    else {
        assert(n <= INT_MAX && n >= INT_MIN);
        p->x.offset = q->x.offset + n;
        p->x.name = intern_decimal(p->x.offset);
    }
}

void doarg(Node *p) {
    assert(p && p->syms[0] && p->op != ARG + B);
    int size = p->syms[0]->u.c.value.ival;
    p->syms[RX] = int_constant_symbol(allocarg(4, size) / 4);
}

// Exchanges the %i and %o register symbols, so that the body of a leaf
// prints its %i registers as %o registers; the second call undoes it.
void swapleafregs(void) {
    for (int k = 0; k < 8; k++) {
        Symbol *in = intreg[24 + k], *out = intreg[8 + k];
        if (in->x.regnode->vbl != nullptr)
            in->x.regnode->vbl->x.name = out->x.name;
        const char *name = in->x.name;
        in->x.name = out->x.name;
        out->x.name = name;
        short number = in->x.regnode->number;
        in->x.regnode->number = out->x.regnode->number;
        out->x.regnode->number = number;
    }
}

int paramsize(Symbol *q) { return roundup(q->type->size, 4); }

void function(Symbol *f, Symbol *caller[], Symbol *callee[], int ncalls) {
    if (!sun())
        flushsize();
    nestedregvars = 0;
    int i;
    for (i = 0; callee[i] != nullptr; i++)
        ;
    bool varargs = is_variadic(f->type) ||
                   (i > 0 && strcmp(callee[i - 1]->name, "__builtin_va_alist") == 0);
    usedregs[IREG] = usedregs[FPREG] = 0;
    freeregs[IREG] = freeregs[FPREG] = ~0u;
    for (int k = 24; k < 32; k++)
        intreg[k]->x.regnode->vbl = nullptr;
    int offset = 68, word = 0, autos = 0;
    maxargspace = 24;
    for (i = 0; callee[i] != nullptr; i++) {
        Symbol *p = callee[i], *q = caller[i];
        assert(q);
        int size = paramsize(q);
        Type *ty = unqual(p->type);
        if (ty->op == FLOAT || word >= 6) {
            p->sclass = q->sclass = AUTO;
            p->x.offset = q->x.offset = offset;
            p->x.name = q->x.name = intern_decimal(offset);
            autos++;
        } else if (p->addressed || varargs) {
            p->sclass = AUTO;
            p->x.offset = offset;
            p->x.name = intern_decimal(offset);
            q->sclass = REGISTER;
            tryregvar(q, intreg[24 + word]);
            assert(q->x.regnode);
            autos++;
        } else {
            p->sclass = q->sclass = REGISTER;
            tryregvar(p, intreg[24 + word]);
            assert(p->x.regnode);
            q->x.name = p->x.name;
        }
        offset += size;
        word += isstruct(ty) ? 1 : size / 4;
    }
    assert(caller[i] == 0);
    int lastword = word;
    localoffset = maxlocaloffset = 0;
    Type *rty = unqual(function_return_type(f->type));
    bool structret = isstruct(rty);
    retvpending = structret;
    generate_code_list(caller, callee);
    if (localoffset > maxlocaloffset)
        maxlocaloffset = localoffset;
    // A frame beyond the largest int has been reported; its size is held
    // there.
    maxargspace = growframe(maxargspace, 0, 4, "arguments");
    framesize = (int)std::min(((long long)maxlocaloffset + maxargspace + 75) & ~7LL,
                              (long long)(INT_MAX & ~7));
    assert(!varargs || autos);
    bool leaf = ncalls == 0 && maxlocaloffset == 0 && autos == 0 && nestedregvars == 0 &&
                !structret && (usedregs[IREG] & 0xffff01) == 0 &&
                (usedregs[FPREG] & ~3u) == 0 && !profiling && debug_level == 0;
    print_to_output(".align 4\n%s:\n", f->x.name);
    if (leaf) {
        for (i = 0; caller[i] != nullptr && callee[i] != nullptr; i++) {
            Symbol *p = callee[i], *q = caller[i];
            if (p->sclass == REGISTER && q->sclass == REGISTER) {
                assert(p->x.regnode);
                assert(p->x.regnode->set == IREG);
                assert(p->x.regnode->number >= 24);
                assert(p->x.regnode->number <= 31);
                q->x.name = intreg[p->x.regnode->number - 16]->x.name;
            }
        }
        swapleafregs();
    } else if (framesize <= 4095)
        print_to_output("save %%sp,%d,%%sp\n", -framesize);
    else
        print_to_output("set %d,%%g1; save %%sp,%%g1,%%sp\n", -framesize);
    if (varargs)
        for (word = lastword; word <= 5; word++)
            print_to_output("st %%i%d,[%%fp+%d]\n", word, 4 * word + 68);
    else {
        offset = 68;
        word = 0;
        for (i = 0; caller[i] != nullptr; i++) {
            Symbol *q = caller[i];
            int size = paramsize(q);
            if (isfloat(q->type) && q->type->size == 8 && word <= 4) {
                print_to_output("st %%r%d,[%%fp+%d]\n", intreg[24 + word]->x.regnode->number, offset);
                print_to_output("st %%r%d,[%%fp+%d]\n", intreg[25 + word]->x.regnode->number, offset + 4);
                word += 2;
            } else if (isfloat(q->type) && q->type->size == 8 && word == 5) {
                // Its first word arrives in %i5 alone: a caller need not
                // store it in its stack word (ours do, gcc's do not).
                print_to_output("st %%r%d,[%%fp+%d]\n", intreg[29]->x.regnode->number, offset);
                word += 1;
            } else if (isfloat(q->type) && q->type->size == 4 && word <= 5) {
                print_to_output("st %%r%d,[%%fp+%d]\n", intreg[24 + word]->x.regnode->number, offset);
                word += 1;
            } else
                word += 1;
            offset += size;
        }
    }
    if (profiling) {
        int n = reserve_label_numbers(1);
        print_to_output("set L%d,%%o0; call mcount; nop\n", n);
        print_to_output(".seg \"data\"\n.align 4; L%d:.word 0\n.seg \"text\"\n", n);
    }
    emitcode();
    if (structret)
        output_string("jmp %i7+12; restore\n");
    else if (leaf) {
        swapleafregs();
        output_string("retl; nop\n");
    } else
        output_string("ret; restore\n");
    if (!sun()) {
        print_to_output(".type %s,#function\n", f->x.name);
        print_to_output(".size %s,.-%s\n", f->x.name, f->x.name);
    }
}

// ------------------------------------------------------------ targeting

// An operator without its size: targeting and clobbers treat every size
// of an operator alike.
int nosize(int op) { return op & 0x3ff; }

// The word number that doarg gave argument p.
int argword(Node *p) { return p->syms[RX]->u.c.value.ival; }

void targetnode(Node *p) {
    assert(p);
    switch (nosize(p->op)) {
    case CNSTI:
    case CNSTU:
    case CNSTP:
        if (inrange(p, 0, 0) == 0) {
            setresultreg(p, intreg[0]);
            p->x.registered = 1;
        }
        break;
    case ARGI:
    case ARGU:
    case ARGP: {
        int n = argword(p);
        if (n < 6) {
            targetkid(p, 0, intreg[8 + n]);
            p->op = LOAD + optype(p->op) + (opsize(p->op) << 10);
            setresultreg(p, intreg[8 + n]);
        }
        break;
    }
    case CALLF:
        setresultreg(p, opsize(p->op) == 4 ? singlereg[0] : doublereg[0]);
        break;
    case CALLI:
    case CALLU:
    case CALLP:
    case CALLV:
        setresultreg(p, intreg[8]);
        break;
    case CALLB:
        assert(p->syms[1] && p->syms[1]->type && isfunc(p->syms[1]->type));
        p->syms[1] = int_constant_symbol(function_return_type(p->syms[1]->type)->size);
        break;
    case RETF:
        targetkid(p, 0, opsize(p->op) == 4 ? singlereg[0] : doublereg[0]);
        break;
    case RETI:
    case RETU:
    case RETP:
        targetkid(p, 0, intreg[24]);
        p->kids[0]->x.registered = 1;
        break;
    }
}

// %o1-%o5, which the callee's window overwrites as its %i1-%i5: a call
// spills every value held there, as it spills the floating registers.
// The conversions from floating to integer go through %f0.
constexpr unsigned OUTREGS = 0x3e00;

void spillclobbers(Node *p) {
    assert(p);
    switch (nosize(p->op)) {
    case ARGF: {
        int n = argword(p);
        if (opsize(p->op) == 4 && n <= 6)
            spillregs(1u << (n + 8), IREG, p);
        else if (opsize(p->op) == 8 && n <= 5)
            spillregs((3u << (n + 8)) & 0xff00, IREG, p);
        break;
    }
    case CALLF:
    case CALLI:
    case CALLU:
    case CALLP:
    case CALLB:
        spillregs(OUTREGS, IREG, p);
        spillregs(~3u, FPREG, p);
        break;
    case CALLV:
        spillregs((1u << 8) | OUTREGS, IREG, p);
        spillregs(~3u, FPREG, p);
        break;
    case CVFI:
        spillregs(1, FPREG, p);
        break;
    }
}

// ------------------------------------------------------------ emit2

void emitbase(Node *p) { emittemplate(p, sparc::_base_NT); }

void emit2(Node *p) {
    switch (p->op) {
    case ASGNB: {
        int align = p->syms[1]->u.c.value.ival;
        salign = dalign = align;
        copyblock(regnumber(p->x.kids[0]), 0, regnumber(p->x.kids[1]), 0,
                  p->syms[0]->u.c.value.ival, blockcopytmps);
        break;
    }
    case ARGF + (4 << 10): {
        int n = argword(p);
        print_to_output("st %%f%d,[%%sp+4*%d+68]\n", regnumber(p->x.kids[0]), n);
        if (n <= 5)
            print_to_output("ld [%%sp+4*%d+68],%%o%d\n", n, n);
        break;
    }
    case ARGF + (8 << 10): {
        int n = argword(p), f = regnumber(p->x.kids[0]);
        print_to_output("st %%f%d,[%%sp+4*%d+68]\n", f, n);
        print_to_output("st %%f%d,[%%sp+4*%d+68]\n", f + 1, n + 1);
        if (n <= 5)
            print_to_output("ld [%%sp+4*%d+68],%%o%d\n", n, n);
        if (n <= 4)
            print_to_output("ld [%%sp+4*%d+68],%%o%d\n", n + 1, n + 1);
        break;
    }
    case ASGNF + (8 << 10): {
        if (generic(p->kids[0]->op) == VREG)
            break;
        int f = regnumber(p->kids[1]);
        print_to_output("st %%f%d,[", f);
        emitbase(p->kids[0]);
        output_string("]; ");
        print_to_output("st %%f%d,[", f + 1);
        emitbase(p->kids[0]);
        output_string("+4]\n");
        break;
    }
    case INDIRF + (8 << 10): {
        if (generic(p->kids[0]->op) == VREG)
            break;
        int f = regnumber(p);
        output_string("ld [");
        emitbase(p->kids[0]);
        print_to_output("],%%f%d; ", f);
        output_string("ld [");
        emitbase(p->kids[0]);
        print_to_output("+4],%%f%d\n", f + 1);
        break;
    }
    case NEGF + (8 << 10): {
        int d = regnumber(p), s = regnumber(p->x.kids[0]);
        print_to_output("fnegs %%f%d,%%f%d; ", s, d);
        print_to_output("fmovs %%f%d,%%f%d\n", s + 1, d + 1);
        break;
    }
    case LOADF + (8 << 10): {
        int d = regnumber(p), s = regnumber(p->x.kids[0]);
        print_to_output("fmovs %%f%d,%%f%d; ", s, d);
        print_to_output("fmovs %%f%d,%%f%d\n", s + 1, d + 1);
        break;
    }
    }
}

// ------------------------------------------------------------ block copy

void blkfetch(int k, int off, int reg, int tmp) {
    assert(k == 1 || k == 2 || k == 4);
    assert(salign >= k);
    if (k == 1)
        print_to_output("ldub [%%r%d+%d],%%r%d\n", reg, off, tmp);
    else if (k == 2)
        print_to_output("lduh [%%r%d+%d],%%r%d\n", reg, off, tmp);
    else
        print_to_output("ld [%%r%d+%d],%%r%d\n", reg, off, tmp);
}

void blkstore(int k, int off, int reg, int tmp) {
    assert(k == 1 || k == 2 || k == 4);
    assert(dalign >= k);
    if (k == 1)
        print_to_output("stb %%r%d,[%%r%d+%d]\n", tmp, reg, off);
    else if (k == 2)
        print_to_output("sth %%r%d,[%%r%d+%d]\n", tmp, reg, off);
    else
        print_to_output("st %%r%d,[%%r%d+%d]\n", tmp, reg, off);
}

// Copies size bytes (more than 16) backwards in 8-byte chunks, after the
// tail that the chunks leave: sreg and tmps[2] step down from the end of
// the source and the destination.  When one register holds both addresses
// (a structure assigned to itself through a shared address), stepping sreg
// would move the destination's bound too, so tmps[2] walks both blocks and
// the register stays as it is.
void blkloop(int dreg, int doff, int sreg, int soff, int size, int tmps[]) {
    int t = tmps[2], m = size & ~7;
    if (sreg == dreg) {
        if (m < 4096)
            print_to_output("add %%r%d,%d,%%r%d\n", dreg, m, t);
        else {
            print_to_output("set %d,%%r%d\n", m, t);
            print_to_output("add %%r%d,%%r%d,%%r%d\n", dreg, t, t);
        }
        copyblock(t, doff, t, soff, size & 7, tmps);
        print_to_output("1: dec 8,%%r%d\n", t);
        copyblock(t, doff, t, soff, 8, tmps);
        print_to_output("cmp %%r%d,%%r%d; ", t, dreg);
        output_string("bgt 1b; nop\n");
        return;
    }
    if (m < 4096) {
        print_to_output("add %%r%d,%d,%%r%d\n", sreg, m, sreg);
        print_to_output("add %%r%d,%d,%%r%d\n", dreg, m, t);
    } else {
        print_to_output("set %d,%%r%d\n", m, t);
        print_to_output("add %%r%d,%%r%d,%%r%d\n", sreg, t, sreg);
        print_to_output("add %%r%d,%%r%d,%%r%d\n", dreg, t, t);
    }
    copyblock(t, doff, sreg, soff, size & 7, tmps);
    print_to_output("1: dec 8,%%r%d\n", t);
    copyblock(t, doff, sreg, soff - 8, 8, tmps);
    print_to_output("cmp %%r%d,%%r%d; ", t, dreg);
    output_string("bgt 1b; ");
    print_to_output("dec 8,%%r%d\n", sreg);
}

}  // namespace

int imm13cost(Node *p) { return inrange(p, -4096, 4091); }

// Both records: the same metrics, flags and operations but the five
// output slots that the dialects write differently (which check the
// record they run under).
#define SPARC_RECORD                                       \
    .charmetric = {1, 1, 0},                               \
    .shortmetric = {2, 2, 0},                              \
    .intmetric = {4, 4, 0},                                \
    .longmetric = {4, 4, 0},                               \
    .longlongmetric = {4, 4, 0},                           \
    .floatmetric = {4, 4, 1},                              \
    .doublemetric = {8, 8, 1},                             \
    .longdoublemetric = {8, 8, 1},                         \
    .ptrmetric = {4, 4, 0},                                \
    .structmetric = {0, 1, 0},                             \
    .little_endian = 0,                                    \
    .mulops_calls = 0,                                     \
    .wants_callb = 1,                                      \
    .wants_argb = 0,                                       \
    .left_to_right = 1,                                    \
    .wants_dag = 0,                                        \
    .unsigned_char = 0,                                    \
    .address = address,                                    \
    .blockbeg = genblockbeg,                               \
    .blockend = genblockend,                               \
    .defaddress = defaddress,                              \
    .defconst = genwordconst,                              \
    .defstring = defstring,                                \
    .namesymbol = namesymbol,                              \
    .emitforest = emitinsts,                               \
    .export_ = export_,                                    \
    .function = function,                                  \
    .genforest = geninsts,                                 \
    .global = global,                                      \
    .import = import,                                      \
    .local = local,                                        \
    .progbeg = progbeg,                                    \
    .progend = progend,                                    \
    .segment = segment,                                    \
    .space = space,                                        \
    .dbgblock = stabscope,                                 \
    .dbgend = nullptr,                                     \
    .dbgfuncend = nullptr,                                 \
    .dbginit = stabstart,                                  \
    .dbgline = stabsrcline,                                \
    .dbgsymbol = stabdecl,                                 \
    .dbgtype = stabtypename,                               \
    .x = {                                                 \
        .max_unaligned_load = 1,                           \
        .rmap = rmap,                                      \
        .blkfetch = blkfetch,                              \
        .blkstore = blkstore,                              \
        .blkloop = blkloop,                                \
        sparc_MATCHER_SLOTS,                               \
        .emit2 = emit2,                                    \
        .doarg = doarg,                                    \
        .targetnode = targetnode,                          \
        .spillclobbers = spillclobbers,                    \
        .refusals = sparcrefusals,                         \
    },

Target sparcsunIR = {SPARC_RECORD};
Target sparcsolarisIR = {SPARC_RECORD};
