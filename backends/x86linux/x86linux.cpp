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
    case SEG_CODE: print_to_output(".text\n"); break;
    case SEG_BSS: print_to_output(".bss\n"); break;
    case SEG_DATA:
    case SEG_LIT: print_to_output(".data\n"); break;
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
    print_to_output(".ident \"MOX: 4.1\"\n");
    // The empty note marks the unit as needing no executable stack; a unit
    // without it gives the whole linked program one.
    print_to_output(".section .note.GNU-stack,\"\",@progbits\n");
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
    print_to_output(".align 16\n");
    print_to_output(".type %s,@function\n", f->x.name);
    print_to_output("%s:\n", f->x.name);
    if (describe) {
        print_to_output(".cfi_startproc\n");
        if (IR->dbgline != nullptr)
            IR->dbgline(&f->src);
    }
    print_to_output("pushl %%ebp\n");
    if (describe)
        print_to_output(".cfi_def_cfa_offset 8\n.cfi_offset %%ebp,-8\n");
    if (profiling || describe) {
        print_to_output("movl %%esp,%%ebp\n");
        if (describe)
            print_to_output(".cfi_def_cfa_register %%ebp\n");
    }
    if (profiling) {
        (*IR->segment)(SEG_DATA);
        print_to_output(".align 4\n.LP%d:\n.long 0\n", proflabel);
        (*IR->segment)(SEG_CODE);
        print_to_output("movl $.LP%d,%%edx\ncall mcount\n", proflabel);
        proflabel++;
    }
    print_to_output("pushl %%ebx\n");
    if (describe)
        print_to_output(".cfi_offset %%ebx,-12\n");
    print_to_output("pushl %%esi\n");
    if (describe)
        print_to_output(".cfi_offset %%esi,-16\n");
    print_to_output("pushl %%edi\n");
    if (describe)
        print_to_output(".cfi_offset %%edi,-20\n");
    print_to_output("movl %%esp,%%ebp\n");
    if (describe)
        print_to_output(".cfi_def_cfa %%ebp,20\n");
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
        print_to_output("subl $%d,%%esp\n", framesize);
    emitcode();
    print_to_output("movl %%ebp,%%esp\n");
    print_to_output("popl %%edi\n");
    print_to_output("popl %%esi\n");
    print_to_output("popl %%ebx\n");
    print_to_output("popl %%ebp\n");
    if (describe)
        print_to_output(".cfi_def_cfa %%esp,4\n");
    print_to_output("ret\n");
    if (describe)
        print_to_output(".cfi_endproc\n");
    int n = reserve_label_numbers(1);
    print_to_output(".Lf%d:\n", n);
    print_to_output(".size %s,.Lf%d-%s\n", f->x.name, n, f->x.name);
}

void defconst(int suffix, int size, Value v) {
    if (suffix == I && size == 1)
        print_to_output(".byte %d\n", (int)v.ival);
    else if (suffix == I && size == 2)
        print_to_output(".word %d\n", (int)v.ival);
    else if (suffix == I && size == 4)
        print_to_output(".long %d\n", (int)v.ival);
    else if (suffix == U && size == 1)
        print_to_output(".byte %d\n", (int)(signed char)(v.uval & 0xff));
    else if (suffix == U && size == 2)
        print_to_output(".word %d\n", (int)v.uval);
    else if (suffix == U && size == 4)
        print_to_output(".long %d\n", (int)v.uval);
    else if (suffix == P && size == 4)
        print_to_output(".long %d\n", (int)(unsigned)(uintptr_t)v.pval);
    else if (suffix == F && size == 4) {
        float f = (float)v.dval;
        unsigned bits;
        memcpy(&bits, &f, sizeof bits);
        print_to_output(".long %d\n", (int)bits);
    } else if (suffix == F && size == 8) {
        unsigned w[2];
        memcpy(w, &v.dval, sizeof w);
        print_to_output(".long %d\n.long %d\n", (int)w[swapwords], (int)w[1 - swapwords]);
    } else
        assert(0);
}

void defaddress(Symbol *p) { print_to_output(".long %s\n", p->x.name); }

void defstring(int len, const char *s) { output_byte_lines(".byte ", len, s); }

void space(int n) {
    if (currentseg != SEG_BSS)
        print_to_output(".space %d\n", n);
}

void global(Symbol *p) {
    flushsize();
    print_to_output(".align %d\n", p->type->align > 4 ? 4 : p->type->align);
    if (!p->generated) {
        print_to_output(".type %s,@%s\n", p->x.name, isfunc(p->type) ? "function" : "object");
        if (p->type->size > 0)
            print_to_output(".size %s,%d\n", p->x.name, p->type->size);
        else
            pendingsize = p;
    }
    if (p->u.seg == SEG_BSS)
        print_to_output(p->sclass == STATIC ? ".lcomm %s,%d\n" : ".comm %s,%d\n", p->x.name, p->type->size);
    else
        print_to_output("%s:\n", p->x.name);
}

void export_(Symbol *p) {
    flushsize();
    print_to_output(".globl %s\n", p->x.name);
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
        .spillclobbers = spillclobbers,
        .refusals = x86refusals,
    },
};
