// x86linux.cpp: the x86/linux record, which writes AT&T assembly for 32-bit
// ELF: sections, symbol types and sizes, common symbols, optional mcount
// calls under "-p" and "-pg".  The register model, frame placement, derived
// addresses, outgoing arguments and the "#" instructions are shared with
// the x86/win32 record (x86/x86.cpp), which both records name.  Instructions
// come from the grammar x86linux.grammar.
//
// Unlike x86/win32, a division takes its dividend in eax alone and its
// divisor in ecx, and a shift by a variable count takes the count in ecx
// and delivers its result in eax.
#include "x86/x86.h"
#include "x86linux_matcher.h"

X86Regs x86linuxregs;

namespace {

int currentseg;       // the segment last opened, 0 before any
Symbol *pendingsize;  // a global whose ".size" waits for its type's size
int profiling;        // "-p" or "-pg"
int proflabel;        // the number of the next profiling counter

Symbol *rmap(int opkind) { return x86rmap(&x86linuxregs, opkind); }

void segment(int s) {
    if (s == currentseg)
        return;
    currentseg = s;
    switch (s) {
    case SEG_CODE: output_string(".text\n"); break;
    case SEG_BSS: output_string(".bss\n"); break;
    case SEG_DATA:
    case SEG_LIT: output_string(".data\n"); break;
    }
}

// Writes the deferred size of the last global whose type had none, if it
// has one by now; a size still unknown is dropped.
void flushsize(void) {
    if (pendingsize != nullptr && pendingsize->type->size > 0)
        print_to_output(".size %s,%d\n", pendingsize->x.name, pendingsize->type->size);
    pendingsize = nullptr;
}

void progbeg(int argc, char *argv[]) {
    genoptions(argc, argv);
    x86swapwords();
    for (int i = 1; i < argc; i++)
        if (strcmp(argv[i], "-p") == 0 || strcmp(argv[i], "-pg") == 0)
            profiling = 1;
    x86setregs(&x86linuxregs, 1);
    currentseg = 0;
    x86setmuldiv(&x86linuxregs, 1);
    stablabelprefix = ".LL";
}

void progend(void) {
    flushsize();
    (*IR->segment)(SEG_CODE);
    output_string(".ident \"MOX: 4.1\"\n");
    // The empty note marks the unit as needing no executable stack; a unit
    // without it gives the whole linked program one.
    output_string(".section .note.GNU-stack,\"\",@progbits\n");
}

void namesymbol(Symbol *p) {
    if (p->scope >= LOCAL && p->sclass == STATIC)
        p->x.name = format_to_interned_string("%s.%d", p->name, reserve_label_numbers(1));
    else if (p->generated)
        p->x.name = prefixed_symbol_name(p, ".LC", p->name);
    else
        p->x.name = p->name;
}

void function(Symbol *f, Symbol *caller[], Symbol *callee[], int) {
    // With debugging information the frame is also described for a
    // debugger: ebp is set right after it is saved, as profiling does,
    // so that a debugger's prologue analysis finds the frame and takes
    // the final ebp as the base of the parameter and local stabs; call
    // frame directives tell how to unwind through the four saved
    // registers; and a line stab marks the function's first byte, so
    // that the prologue belongs to the line of its definition.
    bool describe = debug_level > 0;
    flushsize();
    output_string(".align 16\n");
    output_name_line(".type ", f->x.name, ",@function\n");
    output_name_line("", f->x.name, ":\n");
    if (describe) {
        output_string(".cfi_startproc\n");
        if (IR->dbgline != nullptr)
            IR->dbgline(&f->src);
    }
    output_string("pushl %ebp\n");
    if (describe)
        output_string(".cfi_def_cfa_offset 8\n.cfi_offset %ebp,-8\n");
    if (profiling || describe) {
        output_string("movl %esp,%ebp\n");
        if (describe)
            output_string(".cfi_def_cfa_register %ebp\n");
    }
    if (profiling) {
        (*IR->segment)(SEG_DATA);
        print_to_output(".align 4\n.LP%d:\n.long 0\n", proflabel);
        (*IR->segment)(SEG_CODE);
        print_to_output("movl $.LP%d,%%edx\ncall mcount\n", proflabel);
        proflabel++;
    }
    output_string("pushl %ebx\n");
    if (describe)
        output_string(".cfi_offset %ebx,-12\n");
    output_string("pushl %esi\n");
    if (describe)
        output_string(".cfi_offset %esi,-16\n");
    output_string("pushl %edi\n");
    if (describe)
        output_string(".cfi_offset %edi,-20\n");
    output_string("movl %esp,%ebp\n");
    if (describe)
        output_string(".cfi_def_cfa %ebp,20\n");
    usedregs[IREG] = usedregs[FPREG] = 0;
    freeregs[IREG] = freeregs[FPREG] = ~0u;
    // Parameters ascend from 20, above the four saved registers and the
    // return address; each takes its caller-side size rounded up to 4.
    // An area beyond the largest int is reported once, at the first
    // parameter that lies past it.
    long long offset = 20;
    bool toolarge = false;
    int i;
    for (i = 0; callee[i] != nullptr; i++) {
        Symbol *p = callee[i], *q = caller[i];
        assert(q);
        int align = q->type->align > 0 ? q->type->align : 1;
        offset = (offset + align - 1) / align * align;
        if (offset > 0x7fffffff - 8) {
            if (!toolarge)
                report_error("size of parameters exceeds %d bytes\n", 0x7fffffff - 8);
            toolarge = true;
            offset = 0x7fffffff - 8;
        }
        p->x.offset = q->x.offset = (int)offset;
        p->x.name = q->x.name = format_to_interned_string("%d", (int)offset);
        p->sclass = q->sclass = AUTO;
        offset += roundup((long long)q->type->size, 4);
    }
    assert(caller[i] == 0);
    maxlocaloffset = localoffset = 0;
    generate_code_list(caller, callee);
    framesize = roundup(maxlocaloffset, 4);
    if (framesize > 0)
        output_decimal_line("subl $", framesize, ",%esp\n");
    emitcode();
    output_string("movl %ebp,%esp\n");
    output_string("popl %edi\n");
    output_string("popl %esi\n");
    output_string("popl %ebx\n");
    output_string("popl %ebp\n");
    if (describe)
        output_string(".cfi_def_cfa %esp,4\n");
    output_string("ret\n");
    if (describe)
        output_string(".cfi_endproc\n");
    int n = reserve_label_numbers(1);
    output_decimal_line(".Lf", n, ":\n");
    output_name_line(".size ", f->x.name, ",.Lf");
    output_decimal_line("", n, "-");
    output_name_line("", f->x.name, "\n");
}

void defconst(int suffix, int size, Value v) {
    if (suffix == I && size == 1)
        output_decimal_line(".byte ", (int)v.ival, "\n");
    else if (suffix == I && size == 2)
        output_decimal_line(".word ", (int)v.ival, "\n");
    else if (suffix == I && size == 4)
        output_decimal_line(".long ", (int)v.ival, "\n");
    else if (suffix == U && size == 1)
        output_decimal_line(".byte ", (int)(signed char)(v.uval & 0xff), "\n");
    else if (suffix == U && size == 2)
        output_decimal_line(".word ", (int)v.uval, "\n");
    else if (suffix == U && size == 4)
        output_decimal_line(".long ", (int)v.uval, "\n");
    else if (suffix == P && size == 4)
        output_decimal_line(".long ", (int)(unsigned)(uintptr_t)v.pval, "\n");
    else if (suffix == F && size == 4) {
        float f = (float)v.dval;
        unsigned bits;
        memcpy(&bits, &f, sizeof bits);
        output_decimal_line(".long ", (int)bits, "\n");
    } else if (suffix == F && size == 8) {
        unsigned w[2];
        memcpy(w, &v.dval, sizeof w);
        output_decimal_line(".long ", (int)w[swapwords], "\n");
        output_decimal_line(".long ", (int)w[1 - swapwords], "\n");
    } else
        assert(0);
}

void defaddress(Symbol *p) { output_name_line(".long ", p->x.name, "\n"); }

void defstring(int len, const char *s) { output_byte_lines(".byte ", len, s); }

void space(int n) {
    if (currentseg != SEG_BSS)
        output_decimal_line(".space ", n, "\n");
}

void global(Symbol *p) {
    flushsize();
    output_decimal_line(".align ", p->type->align > 4 ? 4 : p->type->align, "\n");
    if (!p->generated) {
        output_name_line(".type ", p->x.name, isfunc(p->type) ? ",@function\n" : ",@object\n");
        if (p->type->size > 0) {
            output_name_line(".size ", p->x.name, ",");
            output_decimal_line("", p->type->size, "\n");
        } else
            pendingsize = p;
    }
    if (p->u.seg == SEG_BSS)
        print_to_output(p->sclass == STATIC ? ".lcomm %s,%d\n" : ".comm %s,%d\n", p->x.name, p->type->size);
    else
        output_name_line("", p->x.name, ":\n");
}

void export_(Symbol *p) {
    flushsize();
    output_name_line(".globl ", p->x.name, "\n");
}

void import(Symbol *) {}

// ------------------------------------------------------------ targeting

// A division takes its dividend in eax alone and its divisor in ecx; a
// shift by a variable count takes the count in ecx and delivers its result
// in eax.
void targetnode(Node *p) {
    const X86Regs *r = &x86linuxregs;
    assert(p);
    switch (x86nosize(p->op)) {
    case DIVI:
    case DIVU:
        setresultreg(p, r->quo);
        targetkid(p, 0, r->intreg[EAX]);
        targetkid(p, 1, r->intreg[ECX]);
        break;
    case MODI:
    case MODU:
        setresultreg(p, r->rem);
        targetkid(p, 0, r->intreg[EAX]);
        targetkid(p, 1, r->intreg[ECX]);
        break;
    case LSHI:
    case LSHU:
    case RSHI:
    case RSHU:
        if (!x86constcount(p)) {
            targetkid(p, 1, r->intreg[ECX]);
            setresultreg(p, r->intreg[EAX]);
        }
        break;
    default:
        x86targetnode(r, p);
        break;
    }
}

void spillclobbers(Node *p) {
    x86spillclobbers(&x86linuxregs, p);
    if (x86nosize(p->op) == CVFI)
        spillregs(0x04, IREG, p);
}

void emit2(Node *p) { x86emit2(&x86linuxregs, p, 1); }

}  // namespace

Target x86linuxIR = {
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
    .dbgblock = stabscope,
    .dbgend = stabfinish,
    .dbgfuncend = nullptr,
    .dbginit = stabstart,
    .dbgline = stabsrcline,
    .dbgsymbol = stabdecl,
    .dbgtype = stabtypename,
    .x = {
        .max_unaligned_load = 1,
        .rmap = rmap,
        .blkfetch = x86blkfetch,
        .blkstore = x86blkstore,
        .blkloop = x86blkloop,
        x86linux_MATCHER_SLOTS,
        .emit2 = emit2,
        .doarg = x86doarg,
        .targetnode = targetnode,
        .targetops = x86targetops,
        .spillclobbers = spillclobbers,
        .refusals = x86refusals,
    },
};
