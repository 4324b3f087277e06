// m1.cpp: the Magic-1 record "m1".  The machine offers programs three 16-bit
// working registers a, b and c and the stack pointer sp.  One- and two-byte
// values live in a and b; 32-bit integers and floating values live in
// pseudo-registers L0-L3 and F0-F15, which the code generator allocates,
// targets and spills like real registers.  Once a function's code is
// generated, each pseudo-register it used gets a frame slot and is renamed
// to that slot's operand, such as "12(sp)", so that every template naming
// it addresses memory.  Instructions come from the grammar m1.grammar.
//
// The frame, from sp upward: one word nobody addresses; the outgoing
// arguments from 2(sp); one unused word when there are arguments; the
// result-address slot of a function returning a double, the F slots, the L
// slots and the locals (the first local highest, ending at the frame size
// F); four bytes of the caller's; then the parameters from F+4(sp).
//
// No argument travels in a register.  Results of one or two bytes come
// back in a; 4-byte results in b (high word) and a (low word); a double is
// copied through a result address that the caller passes in a, and a
// structure is built at an address passed in a.  Calls destroy a and b.
#include "m1/m1.h"
#include "m1_matcher.h"

#include <cstring>

namespace m1 {

namespace {

// Register numbers in the set IREG; L0-L3 are 0-3 of IREG, F0-F15 0-15 of
// FPREG.
enum { REG_B = 4, REG_A = 5, REG_C = 6 };

Symbol *longreg[32];   // L0-L3
Symbol *wordreg[32];   // b, a and c
Symbol *floatreg[32];  // F0-F15
Symbol *longregw, *wordregw, *floatregw;

// Per function, reset by function.
int used_floats;    // a floating operator was seen
int used_longs;     // a non-floating operator over 2 bytes was seen
int retptroffset;   // 0, 1 when returning a double, then the slot's offset

// A register copy that a spill reads from: the code generator names it
// when it makes it, before the pseudo-registers have their frame operands,
// so function names it again once they do.
struct SpillCopy {
    Symbol *sym;
    SpillCopy *next;
};
SpillCopy *spillcopies;

// Per unit.
int fp_hook_used;  // a floating operator was seen: progend names the hook
int lastsegment;   // the segment last switched to, 0 after progbeg

// ------------------------------------------------------------ options

// What the record refuses of the options.  The grammar and the data
// directives assume the record's own metrics: every type aligned to 1, a
// 2-byte int and pointer, and 4- and 8-byte values kept in memory as
// constants (the grammar has no rule for a wide constant leaf).  Arguments
// get their offsets in the order they arrive, the code generator takes
// trees, not shared nodes, and the machine is big-endian.
const Refusal refusals[] = {
    {.option = "-charmetric=", .sizes = SIZES(1), .align = 1,
     .reason = "this target takes char of 1 byte aligned to 1"},
    {.option = "-shortmetric=", .sizes = SIZES(2), .align = 1,
     .reason = "this target takes short of 2 bytes aligned to 1"},
    {.option = "-intmetric=", .sizes = SIZES(2), .align = 1,
     .reason = "this target takes int of 2 bytes aligned to 1"},
    {.option = "-longmetric=", .sizes = SIZES(4), .align = 1,
     .reason = "this target takes long of 4 bytes aligned to 1"},
    {.option = "-longmetric=", .inmemory = true,
     .reason = "this target keeps long constants in memory"},
    {.option = "-longlongmetric=", .sizes = SIZES(4), .align = 1,
     .reason = "this target takes long long of 4 bytes aligned to 1"},
    {.option = "-longlongmetric=", .inmemory = true,
     .reason = "this target keeps long long constants in memory"},
    {.option = "-floatmetric=", .sizes = SIZES(4), .align = 1,
     .reason = "this target takes float of 4 bytes aligned to 1"},
    {.option = "-floatmetric=", .inmemory = true,
     .reason = "this target keeps float constants in memory"},
    {.option = "-doublemetric=", .sizes = SIZES(8), .align = 1,
     .reason = "this target takes double of 8 bytes aligned to 1"},
    {.option = "-doublemetric=", .inmemory = true,
     .reason = "this target keeps double constants in memory"},
    {.option = "-longdoublemetric=", .sizes = SIZES(8), .align = 1,
     .reason = "this target takes long double of 8 bytes aligned to 1"},
    {.option = "-longdoublemetric=", .inmemory = true,
     .reason = "this target keeps long double constants in memory"},
    {.option = "-ptrmetric=", .sizes = SIZES(2), .align = 1,
     .reason = "this target takes pointer of 2 bytes aligned to 1"},
    {.option = "-structmetric=", .align = 1, .reason = "this target aligns structures to 1 byte"},
    {.option = "-left_to_right=", .flag = 1,
     .reason = "this target evaluates arguments left to right"},
    {.option = "-wants_dag=", .flag = 0, .reason = "this target takes no shared nodes"},
    {.option = "-little_endian=", .flag = 0, .reason = "this target is big-endian"},
    {},
};

// ------------------------------------------------------------ registers

void progbeg(int argc, char *argv[]) {
    genoptions(argc, argv);
    int one = 1;
    int hostlittle = *(unsigned char *)&one == 1;
    swapwords = hostlittle != (int)m1IR.little_endian;
    for (int j = 0; j < 4; j++)
        longreg[j] = newregister("L%d", j, 1, IREG);
    wordreg[REG_A] = newregister("a", REG_A, 1, IREG);
    wordreg[REG_B] = newregister("b", REG_B, 1, IREG);
    wordreg[REG_C] = newregister("c", REG_C, 1, IREG);
    for (int j = 0; j < 16; j++)
        floatreg[j] = newregister("F%d", j, 1, FPREG);
    longregw = newwildcard(longreg);
    wordregw = newwildcard(wordreg);
    floatregw = newwildcard(floatreg);
    // L0-L3, b and a; F0-F11.  c is the templates' scratch register.
    tempregs[IREG] = 0x3f;
    tempregs[FPREG] = 0xfff;
    varregs[IREG] = varregs[FPREG] = 0;
    output_string(";\tMagic-1 assembly file, generated by mox 4.2\n");
    output_string("\n");
    lastsegment = 0;
}

Symbol *rmap(int opkind) {
    switch (optype(opkind)) {
    case F:
        return floatregw;
    case I:
    case U:
        return opsize(opkind) > 2 ? longregw : wordregw;
    case P:
    case B:
        return wordregw;
    }
    return nullptr;
}

// ------------------------------------------------------------ storage layout

// Only REGISTER temporaries of scalar type stay in registers; every other
// local gets a frame slot.
void local(Symbol *p) {
    if (tryregvar(p, (*IR->x.rmap)(type_suffix_code(p->type))))
        return;
    allocauto(p);
}

// q stands for p plus n bytes.
void address(Symbol *q, Symbol *p, int n) {
    if (p->scope == GLOBAL || p->sclass == STATIC || p->sclass == EXTERN)
        q->x.name = format_to_interned_string("%s%s%D", p->x.name, n >= 0 ? "+" : "", (long)n);
    else {
        q->x.offset = (int)((unsigned)p->x.offset + (unsigned)n);
        q->x.name = intern_decimal(q->x.offset);
    }
}

// Every call's arguments start at 2(sp), each on an even offset; emit2
// reads the offset back from the node's result symbol.
void doarg(Node *p) {
    assert(p && p->syms[0]);
    if (argspace == 0)
        argspace = 2;
    int offset = allocarg(2, p->syms[0]->u.c.value.ival);
    p->syms[RX] = int_constant_symbol(offset);
}

void blkfetch(int, int, int, int) {}
void blkstore(int, int, int, int) {}
void blkloop(int, int, int, int, int, int[]) {}

// The frame operand of a pseudo-register's slot.
void equate(Symbol *r, const char *kind, int j) {
    int offset = r->x.offset + framesize;
    r->x.name = format_to_interned_string("%d(sp)", offset);
    print_to_output("; equating %s%d to %d(sp)\n", kind, j, offset);
}

void function(Symbol *f, Symbol *caller[], Symbol *callee[], int) {
    used_floats = used_longs = retptroffset = 0;
    spillcopies = nullptr;
    print_to_output("%s:\n", f->x.name);
    usedregs[IREG] = usedregs[FPREG] = 0;
    freeregs[IREG] = freeregs[FPREG] = ~0u;
    localoffset = 0;
    int i;
    for (i = 0; callee[i] != nullptr; i++) {
        Symbol *q = caller[i];
        assert(q);
        q->x.offset = callee[i]->x.offset = localoffset;
        q->x.name = callee[i]->x.name = format_to_interned_string("%d", localoffset);
        q->sclass = callee[i]->sclass = AUTO;
        localoffset = growframe(localoffset, q->type->size, 2, "parameters");
    }
    assert(caller[i] == 0);
    localoffset = maxlocaloffset = maxargspace = 0;
    generate_code_list(caller, callee);
    int m = maxlocaloffset;
    if (used_longs)
        for (int j = 0; j < 4; j++)
            if (usedregs[IREG] & (1u << j)) {
                m = growframe(m, 4, 1, "local variables");
                longreg[j]->x.offset = -m;
            }
    if (used_floats)
        for (int j = 0; j < 16; j++)
            if (usedregs[FPREG] & (1u << j)) {
                m = growframe(m, 8, 1, "local variables");
                floatreg[j]->x.offset = -m;
            }
    if (retptroffset) {
        m = growframe(m, 2, 1, "local variables");
        retptroffset = -m;
    }
    maxlocaloffset = m;
    framesize = growframe(m, maxargspace, 1, "local variables");
    if (framesize > 0)
        framesize = growframe(framesize, 2, 1, "local variables");
    if (used_longs)
        for (int j = 0; j < 4; j++)
            if (usedregs[IREG] & (1u << j))
                equate(longreg[j], "L", j);
    if (used_floats)
        for (int j = 0; j < 16; j++)
            if (usedregs[FPREG] & (1u << j))
                equate(floatreg[j], "F", j);
    for (SpillCopy *s = spillcopies; s != nullptr; s = s->next) {
        RegDesc *d = s->sym->x.regnode;
        Symbol *r = d->set == FPREG ? floatreg[d->number] : d->number < 4 ? longreg[d->number]
                                                                          : wordreg[d->number];
        if (r != nullptr)
            s->sym->x.name = r->x.name;
    }
    if (framesize > 0)
        print_to_output("\tenter\t%d\n", framesize - 2);
    // The address of a structure result arrives in a and is kept in the
    // first local, unless the front end passes it as a parameter.
    if (IR->wants_callb && isstruct(function_return_type(f->type)))
        print_to_output("\tst.16\t-2+%d(sp),a\n", framesize);
    if (retptroffset != 0)
        print_to_output("\tst.16\t%d+%d(sp),a\n", retptroffset, framesize);
    emitcode();
    if (framesize > 0)
        output_string("\tleave\n");
    output_string("\tret\n");
    output_string("\n");
}

// ------------------------------------------------------------ targeting

// Makes kid n of p deliver its value in r; through a conversion, the
// converted value goes to r as well, so the conversion works in place.
void pin(Node *p, int n, Symbol *r, bool throughconv) {
    Node *k = p->kids[n];
    targetkid(p, n, r);
    if (throughconv && isintconv(k))
        targetkid(k, 0, r);
}

void targetnode(Node *p) {
    assert(p);
    int op = generic(p->op), ty = optype(p->op), size = opsize(p->op);
    Symbol *a = wordreg[REG_A], *b = wordreg[REG_B];
    if (ty == F) {
        if (!used_floats) {
            output_string("; used_floats -> TRUE\n");
            used_floats = fp_hook_used = 1;
        }
    } else if (size > 2 && !used_longs) {
        output_string("; used_longs -> TRUE\n");
        used_longs = 1;
    }
    // The 16-bit operators; ADDP has three-operand forms and is left free.
    bool word = size <= 2 && (ty == I || ty == U || ty == P);
    switch (op) {
    case ADD: case SUB: case BAND: case BOR: case BXOR:
        if (word && !(op == ADD && ty == P)) {
            pin(p, 0, a, true);
            setresultreg(p, a);
        }
        break;
    case LSH: case RSH:
        if (word) {
            pin(p, 0, a, true);
            setresultreg(p, a);
        }
        targetkid(p, 1, b);
        break;
    case MOD: case DIV: case MUL:
        if (word) {
            pin(p, 0, a, true);
            targetkid(p, 1, b);
            setresultreg(p, a);
        }
        break;
    case EQ: case NE: case LE: case LT:
        if (word) {
            pin(p, 0, a, true);
            targetkid(p, 1, b);
        }
        break;
    case GE: case GT:
        if (word) {
            pin(p, 1, a, true);
            targetkid(p, 0, b);
        }
        break;
    case NEG: case BCOM:
        if (word) {
            Node *k = p->kids[0];
            targetkid(p, 0, b);
            setresultreg(p, a);
            if (isintconv(k))
                targetkid(k, 0, a);
        }
        break;
    case CVU:
        if ((ty == I || ty == U) && size == 2 && opsize(p->kids[0]->op) == 1) {
            setresultreg(p, a);
            targetkid(p, 0, a);
        }
        break;
    case CVF:
        if (ty == I && size == 2)
            setresultreg(p, a);
        break;
    case CVI:
        if (ty == F && opsize(p->kids[0]->op) == 2)
            targetkid(p, 0, a);
        else if ((ty == I || ty == U) && size == 4 && opsize(p->kids[0]->op) == 2)
            targetkid(p, 0, a);
        break;
    case INDIR:
        // A pseudo-register read for a spill is named once the frame is
        // laid out.
        if (p->kids[0]->op == VREGP) {
            Symbol *s = p->kids[0]->syms[0];
            if (s != nullptr && s->sclass == REGISTER && !s->temporary && s->x.regnode != nullptr) {
                SpillCopy *c = arena_new<SpillCopy>(ARENA_FUNC);
                c->sym = s;
                c->next = spillcopies;
                spillcopies = c;
            }
        } else if (size > 2 && ty != B)
            targetkid(p, 0, b);
        break;
    case ASGN:
        if (ty == B) {
            targetkid(p, 0, a);
            targetkid(p->kids[1], 0, b);
        }
        break;
    case ARG:
        if (ty == B)
            targetkid(p->kids[0], 0, b);
        break;
    case LOAD:
        // An unsigned long made a pointer arrives as a narrowing copy to a
        // pointer; the grammar narrows a 32-bit value to unsigned.
        if (ty == P && opsize(p->kids[0]->op) > 2)
            p->op = (short)(LOAD + U + (size << 10));
        break;
    case CALL:
        if (ty == B)
            targetkid(p, 1, a);
        else if (word)
            setresultreg(p, a);
        else if (ty == F && size == 8 && generic(p->kids[0]->op) != ADDRG)
            // The call loads a with the result address first.
            targetkid(p, 0, b);
        break;
    case RET:
        if (ty == F) {
            targetkid(p, 0, floatreg[0]);
            if (size == 8)
                retptroffset = 1;
        } else if (word)
            targetkid(p, 0, a);
        else if (ty == I || ty == U)
            targetkid(p, 0, longreg[0]);
        break;
    }
}

void spillclobbers(Node *p) {
    assert(p);
    int op = generic(p->op), ty = optype(p->op), size = opsize(p->op);
    unsigned mask = 0;
    switch (op) {
    case ARG:
    case ASGN:
        if (ty == B)
            mask = 0x30;
        break;
    case CVI:
        if (ty == F)
            mask = 0x30;
        break;
    case CALL:
        if (ty == F || ty == V)
            mask = 0x30;
        else if (ty == B)
            mask = 0x10;
        break;
    case EQ: case NE: case GE: case GT: case LE: case LT:
        if (ty == F)
            mask = 0x30;
        break;
    case CVF:
        if (ty == I)
            mask = 0x10;
        break;
    }
    if (mask == 0) {
        if ((op == CALL || op == MOD || op == DIV || op == MUL) && (ty == I || ty == U || ty == P))
            mask = size > 2 ? 0x30 : 0x10;
        else if (size > 2)
            mask = 0x30;
    }
    if (mask != 0)
        spillregs(mask, IREG, p);
}

// The "#" instructions: arguments stored at their offsets, structure
// arguments copied, and 4- and 8-byte values returned.
void emit2(Node *p) {
    int op = generic(p->op), ty = optype(p->op), size = opsize(p->op);
    if (op == ARG) {
        int offset = p->syms[RX]->u.c.value.ival;
        if (ty == B) {
            print_to_output("\tld.16\tc,%d\n\tlea\ta,%d(sp)\n\tmemcopy\n",
                            p->syms[0]->u.c.value.ival, offset);
            return;
        }
        const char *reg = p->kids[0]->syms[RX]->x.name;
        if (size <= 2)
            print_to_output("\tst.16\t%d(sp),%s\n", offset, reg);
        else if (size == 4)
            print_to_output("\tCOPY32(%d(sp),%s)\n", offset, reg);
        else
            print_to_output("\tCOPY64(%d(sp),%s)\n", offset, reg);
    } else if (op == RET && (ty == F || ty == I || ty == U)) {
        if (size == 4) {
            const char *reg = p->kids[0]->syms[RX]->x.name;
            print_to_output("\tld.16\ta,2+%s\n", reg);
            print_to_output("\tld.16\tb,%s\n", reg);
        } else if (ty == F && size == 8) {
            print_to_output("\tld.16\ta,%d+%d(sp)\n", retptroffset, framesize);
            print_to_output("\tCOPY64(0(a),%s)\n", floatreg[0]->x.name);
        }
    }
}

// ------------------------------------------------------------ output

void segment(int s) {
    if (s == lastsegment)
        return;
    switch (s) {
    case SEG_CODE: output_string("\t.cseg\n"); break;
    case SEG_BSS: output_string("\t.bss\n"); break;
    case SEG_DATA:
    case SEG_LIT: output_string("\t.dseg\n"); break;
    default: print_to_output("\tERROR - unknown segment %d\n", s); break;
    }
    lastsegment = s;
}

void progend(void) {
    if (fp_hook_used) {
        output_string("\t.dseg\n");
        output_string("\t.extern\t__fp_hook\n");
        output_string("\t.defw\t__fp_hook\n");
    }
    output_string("\t.end\n");
}

void namesymbol(Symbol *p) {
    if (p->scope >= LOCAL && p->sclass == STATIC)
        p->x.name = format_to_interned_string("L%d", reserve_label_numbers(1));
    else if (p->generated)
        p->x.name = prefixed_symbol_name(p, "L", p->name);
    else if (p->scope == GLOBAL || p->sclass == EXTERN)
        p->x.name = format_to_interned_string("_%s", p->name);
    else if (p->scope == CONSTANTS &&
             (unqual(p->type)->op == INT || unqual(p->type)->op == UNSIGNED ||
              unqual(p->type)->op == POINTER) &&
             p->name[0] == '0' && p->name[1] == 'x')
        p->x.name = format_to_interned_string("0%sH", &p->name[2]);
    else
        p->x.name = p->name;
}

// Multi-word values are written most significant word first.
void defconst(int suffix, int size, Value v) {
    if ((suffix == I || suffix == U) && size == 1)
        print_to_output("\t.defb 0x%x\n", (unsigned)(v.uval & 0xff));
    else if ((suffix == I || suffix == U) && size == 2)
        print_to_output("\t.defw 0x%x\n", (unsigned)(v.uval & 0xffff));
    else if (suffix == P && size == 2)
        print_to_output("\t.defw 0x%x\n", (unsigned)((uintptr_t)v.pval & 0xffff));
    else if ((suffix == I || suffix == U) && size == 4) {
        print_to_output("\t.defw 0x%x\n", (unsigned)v.uval >> 16);
        print_to_output("\t.defw 0x%x\n", (unsigned)(v.uval & 0xffff));
    } else if (suffix == F && size == 4) {
        float f = (float)v.dval;
        uint32_t bits;
        memcpy(&bits, &f, sizeof bits);
        print_to_output("\t.defw 0x%x\n", (unsigned)(bits >> 16));
        print_to_output("\t.defw 0x%x\n", (unsigned)(bits & 0xffff));
    } else if (suffix == F && size == 8) {
        uint64_t bits;
        memcpy(&bits, &v.dval, sizeof bits);
        for (int shift = 48; shift >= 0; shift -= 16)
            print_to_output("\t.defw 0x%x\n", (unsigned)((bits >> shift) & 0xffff));
    } else
        assert(0);
}

void defaddress(Symbol *p) { print_to_output("\t.defw %s\n", p->x.name); }

void defstring(int len, const char *s) { output_byte_lines("\t.defb ", len, s); }

void space(int n) {
    if (lastsegment != SEG_BSS)
        print_to_output("\t.defs %d\n", n);
}

void global(Symbol *p) {
    // An incomplete type, which the front end reports, has no alignment.
    assert(p->type->align <= 1);
    print_to_output("%s:\n", p->x.name);
    if (p->u.seg == SEG_BSS)
        print_to_output("\t.defs %d\n", p->type->size);
}

void export_(Symbol *p) { print_to_output("\t.global %s\n", p->x.name); }

void import(Symbol *p) { print_to_output("\t.extern %s\n", p->x.name); }

}  // namespace

// ------------------------------------------------------------ cost hooks

int treesequal(Node *p, Node *q) {
    if (p == nullptr || q == nullptr)
        return p == q;
    return p->op == q->op && p->syms[0] == q->syms[0] && treesequal(p->kids[0], q->kids[0]) &&
           treesequal(p->kids[1], q->kids[1]);
}

int isintconv(Node *p) {
    return generic(p->op) == CVI || generic(p->op) == CVU;
}

namespace {

// Whether operand n of the value that assignment p stores reads the
// location p assigns.
int readsdest(Node *p, int n) {
    assert(p);
    assert(generic(p->op) == ASGN);
    assert(p->kids[0]);
    assert(p->kids[1]);
    Node *k = p->kids[1]->kids[n];
    return k != nullptr && generic(k->op) == INDIR && treesequal(k->kids[0], p->kids[0]);
}

}  // namespace

int rmwcost(Node *p) { return readsdest(p, 0) ? 3 : 0x7fff; }

int rmwcostright(Node *p) { return readsdest(p, 1) ? 3 : 0x7fff; }

int kidsize4cost(Node *p) {
    assert(p);
    assert(p->kids[0]);
    return opsize(p->kids[0]->op) == 4 ? 3 : 0x7fff;
}

int kidsize8cost(Node *p) {
    assert(p);
    assert(p->kids[0]);
    return opsize(p->kids[0]->op) == 8 ? 3 : 0x7fff;
}

}  // namespace m1

Target m1IR = {
    .charmetric = {1, 1, 0},
    .shortmetric = {2, 1, 0},
    .intmetric = {2, 1, 0},
    .longmetric = {4, 1, 1},
    .longlongmetric = {4, 1, 1},
    .floatmetric = {4, 1, 1},
    .doublemetric = {8, 1, 1},
    .longdoublemetric = {8, 1, 1},
    .ptrmetric = {2, 1, 0},
    .structmetric = {0, 1, 0},
    .little_endian = 0,
    .mulops_calls = 0,
    .wants_callb = 1,
    .wants_argb = 1,
    .left_to_right = 1,
    .wants_dag = 0,
    .unsigned_char = 0,
    .address = m1::address,
    .blockbeg = genblockbeg,
    .blockend = genblockend,
    .defaddress = m1::defaddress,
    .defconst = m1::defconst,
    .defstring = m1::defstring,
    .namesymbol = m1::namesymbol,
    .emitforest = emitinsts,
    .export_ = m1::export_,
    .function = m1::function,
    .genforest = geninsts,
    .global = m1::global,
    .import = m1::import,
    .local = m1::local,
    .progbeg = m1::progbeg,
    .progend = m1::progend,
    .segment = m1::segment,
    .space = m1::space,
    .dbgblock = nullptr,
    .dbgend = nullptr,
    .dbgfuncend = nullptr,
    .dbginit = nullptr,
    .dbgline = nullptr,
    .dbgsymbol = nullptr,
    .dbgtype = nullptr,
    .x = {
        .max_unaligned_load = 1,
        .rmap = m1::rmap,
        .blkfetch = m1::blkfetch,
        .blkstore = m1::blkstore,
        .blkloop = m1::blkloop,
        m1_MATCHER_SLOTS,
        .emit2 = m1::emit2,
        .doarg = m1::doarg,
        .targetnode = m1::targetnode,
        .spillclobbers = m1::spillclobbers,
        .refusals = m1::refusals,
    },
};
