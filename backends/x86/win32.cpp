// win32.cpp: the MASM output of the x86/win32 record: the file header and
// trailer, segments, the names of symbols, data, imports and exports, and
// each function's prologue, stack probe and epilogue.  The register model,
// frame placement, the shared targeting and the "#" instructions are in
// x86.cpp, the instructions in win32.grammar.
//
// The output is MASM for the flat 32-bit model.  Code and literals share
// the segment _TEXT, initialized and uninitialized data share _DATA.
// Globals carry a leading underscore, compiler-made symbols and labels
// begin with L, and parameters and locals are named by their frame offsets
// from ebp.  The prologue saves ebx, esi, edi and ebp in that order, so the
// first parameter lies at 20(ebp).
#include "x86/x86.h"
#include "win32_matcher.h"

#include <climits>

X86Regs x86win32regs;

namespace {

int currentseg;  // the segment open now, 0 when none is

void space(int n);

// Frames of this size or more are lowered through the stack probe, which
// touches every page on the way down.
constexpr int PROBESIZE = 4096;

// The offsets of parameters are held below INT_MAX; a parameter list that
// needs more is reported once.
int growparams(int offset, int size) {
    long long n = (long long)offset + roundup((long long)(size > 0 ? size : 0), 4);
    if (n > INT_MAX - 8) {
        if (offset <= INT_MAX - 8)
            report_error("size of parameters exceeds %d bytes\n", INT_MAX - 8);
        return INT_MAX - 8 + 1;
    }
    return (int)n;
}

}  // namespace

namespace {

void segment(int s) {
    if (s == currentseg)
        return;
    switch (currentseg) {
    case SEG_CODE:
    case SEG_LIT: output_string("_TEXT ends\n"); break;
    case SEG_DATA:
    case SEG_BSS: output_string("_DATA ends\n"); break;
    }
    currentseg = s;
    switch (currentseg) {
    case SEG_CODE:
    case SEG_LIT: output_string("_TEXT segment\n"); break;
    case SEG_DATA:
    case SEG_BSS: output_string("_DATA segment\n"); break;
    }
}

void progbeg(int argc, char *argv[]) {
    genoptions(argc, argv);
    x86swapwords();
    x86setregs(&x86win32regs, 0);
    output_string(".486\n");
    output_string(".model flat\n");
    output_string("extrn __fltused:near\n");
    output_string("extrn __ftol:near\n");
    currentseg = 0;
    x86setmuldiv(&x86win32regs, 0);
}

void progend(void) {
    segment(0);
    output_string("end\n");
}

void namesymbol(Symbol *p) {
    if (p->scope >= LOCAL && p->sclass == STATIC)
        p->x.name = format_to_interned_string("L%d", reserve_label_numbers(1));
    else if (p->generated)
        p->x.name = prefixed_symbol_name(p, "L", p->name);
    else if (p->scope == GLOBAL || p->sclass == EXTERN)
        p->x.name = format_to_interned_string("_%s", p->name);
    else if (p->scope == CONSTANTS && (unqual(p->type)->op == INT || unqual(p->type)->op == UNSIGNED ||
                                       unqual(p->type)->op == POINTER) &&
             p->name[0] == '0' && p->name[1] == 'x')
        // MASM writes hexadecimal as 0...H; the leading 0 keeps a number
        // that begins with a letter digit from reading as a name.
        p->x.name = format_to_interned_string("0%sH", &p->name[2]);
    else
        p->x.name = p->name;
}

void function(Symbol *f, Symbol *caller[], Symbol *callee[], int) {
    print_to_output("%s:\n", f->x.name);
    output_string("push ebx\n");
    output_string("push esi\n");
    output_string("push edi\n");
    output_string("push ebp\n");
    output_string("mov ebp,esp\n");
    usedregs[IREG] = usedregs[FPREG] = 0;
    freeregs[IREG] = freeregs[FPREG] = ~0u;
    // Parameters ascend from 20, above the four saved registers and the
    // return address; each takes its caller-side size rounded up to 4.
    localoffset = 20;
    int i;
    for (i = 0; callee[i] != nullptr; i++) {
        Symbol *p = callee[i], *q = caller[i];
        assert(q);
        p->x.offset = q->x.offset = localoffset;
        p->x.name = q->x.name = format_to_interned_string("%d", localoffset);
        p->sclass = q->sclass = AUTO;
        localoffset = growparams(localoffset, q->type->size);
    }
    assert(caller[i] == 0);
    maxlocaloffset = localoffset = 0;
    generate_code_list(caller, callee);
    framesize = roundup(maxlocaloffset, 4);
    if (framesize >= PROBESIZE)
        print_to_output("mov eax,%d\ncall __chkstk\n", framesize);
    else if (framesize > 0)
        print_to_output("sub esp,%d\n", framesize);
    emitcode();
    output_string("mov esp,ebp\n");
    output_string("pop ebp\n");
    output_string("pop edi\n");
    output_string("pop esi\n");
    output_string("pop ebx\n");
    output_string("ret\n");
    if (framesize >= PROBESIZE) {
        // The probe's declaration stands outside any segment.
        int seg = currentseg;
        segment(0);
        output_string("extrn __chkstk:near\n");
        segment(seg);
    }
}

void defconst(int suffix, int size, Value v) {
    if (suffix == I && size == 1)
        print_to_output("db %d\n", (int)v.ival);
    else if (suffix == I && size == 2)
        print_to_output("dw %d\n", (int)v.ival);
    else if (suffix == I && size == 4)
        print_to_output("dd %d\n", (int)v.ival);
    else if (suffix == U && size == 1)
        print_to_output("db 0%xH\n", (unsigned)(v.uval & 0xff));
    else if (suffix == U && size == 2)
        print_to_output("dw 0%xH\n", (unsigned)(v.uval & 0xffff));
    else if (suffix == U && size == 4)
        print_to_output("dd 0%xH\n", (unsigned)v.uval);
    else if (suffix == P && size == 4)
        print_to_output("dd 0%xH\n", (unsigned)(uintptr_t)v.pval);
    else if (suffix == F && size == 4) {
        float f = (float)v.dval;
        unsigned bits;
        memcpy(&bits, &f, sizeof bits);
        print_to_output("dd 0%xH\n", bits);
    } else if (suffix == F && size == 8) {
        unsigned w[2];
        memcpy(w, &v.dval, sizeof w);
        print_to_output("dd 0%xH\ndd 0%xH\n", w[swapwords], w[1 - swapwords]);
    } else if (suffix == I || suffix == U || suffix == P) {
        // Sizes that only the metric options give: the 32-bit value,
        // sign- or zero-extended, low-order byte first.
        unsigned low = suffix == P ? (unsigned)(uintptr_t)v.pval : v.uval;
        unsigned high = suffix == I && v.ival < 0 ? 0xffffffffu : 0;
        if (size == 8)
            print_to_output("dd 0%xH\ndd 0%xH\n", low, high);
        else
            for (int i = 0; i < size; i++)
                print_to_output("db 0%xH\n", ((i < 4 ? low >> 8 * i : high) & 0xff));
    } else {
        // No x87 format of this size exists: the data is zeros.
        report_error("%d-byte floating constants are not supported by this target\n", size);
        space(size);
    }
}

void defaddress(Symbol *p) { print_to_output("dd %s\n", p->x.name); }

void defstring(int len, const char *s) { output_byte_lines("db ", len, s); }

// Uninitialized data is written as zeros too: _DATA holds both kinds.
void space(int n) { print_to_output("db %d dup (0)\n", n); }

void global(Symbol *p) {
    print_to_output("align %d\n", p->type->align > 4 ? 4 : p->type->align);
    print_to_output("%s label byte\n", p->x.name);
}

void export_(Symbol *p) { print_to_output("public %s\n", p->x.name); }

// Every external, data or function, is declared near, outside any segment,
// and only when the unit uses it.
void import(Symbol *p) {
    if (p->ref > 0) {
        int seg = currentseg;
        segment(0);
        print_to_output("extrn %s:near\n", p->x.name);
        segment(seg);
    }
}

}  // namespace

// ------------------------------------------------------------- the record

namespace {

Symbol *rmap(int opkind) { return x86rmap(&x86win32regs, opkind); }

// A division takes its dividend in eax and edx (quo) and delivers its
// quotient there or its remainder in edx; a shift by a variable count takes
// the count in ecx.
void targetnode(Node *p) {
    const X86Regs *r = &x86win32regs;
    assert(p);
    switch (x86nosize(p->op)) {
    case DIVI:
    case DIVU:
        setresultreg(p, r->quo);
        targetkid(p, 0, r->quo);
        break;
    case MODI:
    case MODU:
        setresultreg(p, r->rem);
        targetkid(p, 0, r->quo);
        break;
    case LSHI:
    case LSHU:
    case RSHI:
    case RSHU:
        // The shift templates copy the count into ecx and destroy it.  With
        // the count already in ecx, the two-address result never takes ecx
        // (a "?" result avoids the second operand's register).
        if (!x86constcount(p))
            targetkid(p, 1, r->intreg[ECX]);
        break;
    default:
        x86targetnode(r, p);
        break;
    }
}

void spillclobbers(Node *p) {
    x86spillclobbers(&x86win32regs, p);
    switch (x86nosize(p->op)) {
    case CVFI:
        // __ftol is a call of the run-time library, which returns a 64-bit
        // result in edx and eax and may use ecx.
        spillregs(0x06, IREG, p);
        break;
    case EQF:
        // The label after the template's two jumps, where an unordered
        // comparison falls through.
        p->syms[1] = find_or_make_label(reserve_label_numbers(1));
        break;
    case LSHI:
    case LSHU:
    case RSHI:
    case RSHU:
        if (!x86constcount(p))
            spillregs(0x02, IREG, p);
        break;
    }
}

void emit2(Node *p) { x86emit2(&x86win32regs, p, 0); }

}  // namespace

Target x86win32IR = {
    .charmetric = {1, 1, 0},
    .shortmetric = {2, 2, 0},
    .intmetric = {4, 4, 0},
    .longmetric = {4, 4, 0},
    .longlongmetric = {4, 4, 0},
    .floatmetric = {4, 4, 1},
    .doublemetric = {8, 4, 1},
    .longdoublemetric = {8, 4, 1},
    .ptrmetric = {4, 4, 0},
    .structmetric = {0, 1, 0},
    .little_endian = 1,
    .mulops_calls = 0,
    .wants_callb = 0,
    .wants_argb = 1,
    .left_to_right = 0,
    .wants_dag = 0,
    .unsigned_char = 0,
    .address = x86address,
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
    .local = x86local,
    .progbeg = progbeg,
    .progend = progend,
    .segment = segment,
    .space = space,
    .dbgblock = nullptr,
    .dbgend = nullptr,
    .dbgfuncend = nullptr,
    .dbginit = nullptr,
    .dbgline = nullptr,
    .dbgsymbol = nullptr,
    .dbgtype = nullptr,
    .x = {
        .max_unaligned_load = 1,
        .rmap = rmap,
        .blkfetch = x86blkfetch,
        .blkstore = x86blkstore,
        .blkloop = x86blkloop,
        x86win32_MATCHER_SLOTS,
        .emit2 = emit2,
        .doarg = x86doarg,
        .targetnode = targetnode,
        .targetops = x86targetops,
        .spillclobbers = spillclobbers,
        .refusals = x86refusals,
    },
};
