// The code generator shared by the tree-grammar back ends: frame layout,
// register bookkeeping, instruction selection, register allocation,
// spilling and template emission.  The bytecode listing shares its frame
// bookkeeping.
//
// A forest reaches geninsts with no shared nodes: the front end has routed
// every value used twice through a temporary.  Each root is prepared
// (result registers from the back end's rmap, register variables turned
// into VREGP leaves, the back end's targeting), labelled by the generated
// matcher and reduced to "stmt"; the chosen instruction nodes are pruned,
// listed in evaluation order and given registers one by one.  When no
// register of a class is free, the value whose next reader lies farthest
// ahead is stored to a frame temporary after its definition and reloaded
// before each later reader.  emitinsts then expands each instruction's
// template; copies that have become pointless are dropped on the way.
//
// The generated matchers own the layout of MatchRecord; this module reads
// only the per-nonterminal costs (matchcost), which every matcher keeps
// first.
#include "ansic.h"

#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

unsigned varregs[2];
unsigned tempregs[2];
int swapwords;
int maxlocaloffset;
int localoffset;
unsigned usedregs[2];
unsigned freeregs[2];
int framesize;
int salign, dalign;
int maxargspace;
int argspace;
int gentrace;

void (*emithook)(Node *p, int nt) = emittemplate;

// Operators whose nodes deliver a value in a register, when the back end's
// rmap names a register class for their type and size.
static constexpr char needsreg(int op) {
    return op == CNST || op == INDIR || op == CVF || op == CVI || op == CVP ||
           op == CVU || op == NEG || op == CALL || op == LOAD ||
           (op >= ADDRG && op <= MUL);
}

// One entry per operator index; entry 0 and the indices past the last
// operator are 0, so that any 6-bit index can look here.
static_assert(LAST_GENERIC_INDEX == 44, "the rows below run from index 0 to 44");
const char NeedsReg[64] = {
    0,
#define GEN_NEEDSREG_ROW(name, index) needsreg(name),
    ANSIC_GENERIC_OPS(GEN_NEEDSREG_ROW)
#undef GEN_NEEDSREG_ROW
};

namespace {

// Room for the nonterminal leaves of one rule's pattern.
enum { MAXKIDS = 16 };

unsigned nodeid(const void *p) {
    return (unsigned)(uintptr_t)p;
}

bool readsreg(Node *p) {
    return generic(p->op) == INDIR && p->kids[0] != nullptr && p->kids[0]->op == VREGP;
}

bool needsregister(Node *p) {
    return NeedsReg[opindex(p->op)] && (*IR->x.rmap)(opkind(p->op)) != nullptr;
}

// The number of nonterminal leaves of a rule's pattern.
int kidcount(int rule) {
    const short *nts = IR->x._kidnonterms[rule];
    int n = 0;
    while (nts[n] != 0)
        n++;
    assert(n <= MAXKIDS);
    return n;
}

// Adds frame offsets with two's-complement wrap-around, never overflowing.
int addoffset(int a, int b) {
    return (int)((unsigned)a + (unsigned)b);
}

void dumpfree(void) {
    print_to_stream(stderr, "(free[0]=%x)\n", freeregs[0]);
    print_to_stream(stderr, "(free[1]=%x)\n", freeregs[1]);
}

// The one-line picture of a tree that the trace shows.
void dumptree(Node *p) {
    if (p->op == VREGP && p->syms[0] != nullptr) {
        print_to_stream(stderr, "VREGP(%s)", p->syms[0]->name);
        return;
    }
    if (generic(p->op) == LOAD) {
        print_to_stream(stderr, "LOAD(");
        dumptree(p->kids[0]);
        print_to_stream(stderr, ")");
        return;
    }
    if (generic(p->op) == CVC) {
        // Inline assembly: its text is not a tree.
        print_to_stream(stderr, "IASMV()");
        return;
    }
    print_to_stream(stderr, "%s(", operator_name(p->op));
    switch (generic(p->op)) {
    case CNST: case ADDRG: case ADDRF: case ADDRL: case LABEL:
        if (p->syms[0] != nullptr)
            print_to_stream(stderr, "%s", p->syms[0]->name);
        break;
    case CALL:
        if (optype(p->op) == B) {
            dumptree(p->kids[0]);
            print_to_stream(stderr, ", ");
            dumptree(p->kids[1]);
        } else
            dumptree(p->kids[0]);
        break;
    case ASGN: case ADD: case SUB: case LSH: case MOD: case RSH: case BAND:
    case BOR: case BXOR: case DIV: case MUL: case EQ: case GE: case GT:
    case LE: case LT: case NE:
        dumptree(p->kids[0]);
        print_to_stream(stderr, ", ");
        dumptree(p->kids[1]);
        break;
    case ARG: case INDIR: case CVF: case CVI: case CVP: case CVU: case NEG:
    case BCOM: case JUMP:
        dumptree(p->kids[0]);
        break;
    case RET:
        if (p->kids[0] != nullptr)
            dumptree(p->kids[0]);
        break;
    default:
        assert(0);
    }
    print_to_stream(stderr, ")");
}

}  // namespace

// ------------------------------------------------------------ registers

Symbol *newregister(const char *fmt, int number, unsigned bits, int set) {
    assert(number >= 0 && number < 32);
    assert(set == IREG || set == FPREG);
    Symbol *p = arena_new<Symbol>(ARENA_PERM);
    p->name = p->x.name = format_to_interned_string(fmt, number);
    RegDesc *r = arena_new<RegDesc>(ARENA_PERM);
    r->number = (short)number;
    r->set = (short)set;
    r->mask = bits << number;
    p->x.regnode = r;
    return p;
}

Symbol *newwildcard(Symbol **regs) {
    Symbol *p = arena_new<Symbol>(ARENA_PERM);
    p->name = p->x.name = intern_c_string("wildcard");
    p->x.wildcard = regs;
    // The searches for a register start at the highest one: a set of 8
    // registers need not have them look at 24 empty slots each time.
    for (int i = 0; i < 32; i++)
        if (regs[i] != nullptr)
            p->x.wildcardtop = (short)(i + 1);
    // The registers' masks are final by now; see whether they all have one
    // shape at their own number.
    unsigned bits = 0, shape = 0;
    int set = -1;
    for (int i = 0; i < 32; i++) {
        if (regs[i] == nullptr)
            continue;
        const RegDesc *d = regs[i]->x.regnode;
        unsigned s = d->mask >> i;
        if (bits == 0) {
            shape = s;
            set = d->set;
        }
        if (s == 0 || s > 0xff || s << i != d->mask || s != shape || d->set != set) {
            bits = 0;
            break;
        }
        bits |= 1u << i;
    }
    p->x.wildcardbits = bits;
    p->x.wildcardshape = (unsigned char)shape;
    p->x.wildcardset = (signed char)set;
    return p;
}

// The last argument that begins with prefix, or the prefix itself: the
// option to name when a record refuses what an option set.
static const char *lastoption(int argc, char *argv[], const char *prefix) {
    const char *found = prefix;
    for (int i = 1; i < argc; i++)
        if (strncmp(argv[i], prefix, strlen(prefix)) == 0)
            found = argv[i];
    return found;
}

// What a row finds in the record: met, or a refused flag (which takes the
// row's value back) or a refused metric.
enum { REFUSAL_MET, REFUSED_FLAG, REFUSED_METRIC };

static int refusalcheck(const Refusal &r) {
    for (const TargetFlag &f : targetflags)
        if (strcmp(r.option, f.option) == 0) {
            if (f.get(IR) == r.flag)
                return REFUSAL_MET;
            f.set(IR, r.flag);
            return REFUSED_FLAG;
        }
    for (const MetricOption &o : targetmetrics)
        if (strcmp(r.option, o.prefix) == 0) {
            const TypeMetric &m = IR->*o.metric;
            bool met = (r.sizes == 0 || (m.size < 32 && (r.sizes & SIZES(m.size)))) &&
                       (r.align == 0 || m.align <= r.align) && m.align >= r.minalign &&
                       (!r.inmemory || (m.memconst & 1));
            return met ? REFUSAL_MET : REFUSED_METRIC;
        }
    assert(!"a refusal names no flag or metric option");
    return REFUSAL_MET;
}

// Reports each option that breaks a row of the table, once and in row
// order, naming the last argument that set the field.  A refused flag takes
// the row's value back, so that the unit is still checked; a refused metric
// ends the compilation, since the front end has laid out its types with it.
void refuseoptions(int argc, char *argv[], const Refusal *rows) {
    const char *refused[32];
    int nrefused = 0;
    bool fatal = false;
    for (const Refusal *r = rows; r != nullptr && r->option != nullptr; r++) {
        bool seen = false;
        for (int i = 0; i < nrefused; i++)
            seen = seen || strcmp(refused[i], r->option) == 0;
        int found = seen ? REFUSAL_MET : refusalcheck(*r);
        if (found == REFUSAL_MET)
            continue;
        assert(nrefused < NELEMS(refused));
        refused[nrefused++] = r->option;
        report_error("invalid option `%s': %s\n", lastoption(argc, argv, r->option), r->reason);
        fatal = fatal || found == REFUSED_METRIC;
    }
    if (fatal)
        exit(1);
}

// Reads the code generator's own option, "-d", and refuses what the
// record's table refuses.
void genoptions(int argc, char *argv[]) {
    refuseoptions(argc, argv, IR->x.refusals);
    for (int i = 1; i < argc; i++)
        if (strcmp(argv[i], "-d") == 0)
            gentrace = 1;
}

// ------------------------------------------- register variables and frames

int tryregvar(Symbol *p, Symbol *r) {
    assert(p);
    if (p->sclass != REGISTER)
        return 0;
    Type *ty = p->type;
    if (isqual(ty))
        ty = ty->type;
    if (!(ty->op <= POINTER || ty->op == ENUM)) {
        p->sclass = AUTO;
        return 0;
    }
    if (p->temporary) {
        p->x.name = intern_c_string("?");
        return 1;
    }
    Symbol *reg = r != nullptr ? findfreereg(r, varregs) : nullptr;
    if (reg == nullptr) {
        p->sclass = AUTO;
        return 0;
    }
    p->x.regnode = reg->x.regnode;
    p->x.regnode->vbl = p;
    p->x.name = reg->x.name;
    if (gentrace) {
        print_to_stream(stderr, "(allocating %s to symbol %s)\n", reg->x.name, p->name);
        dumpfree();
    }
    return 1;
}

// Rounds offset + size up to a multiple of align (any positive alignment;
// below 1 counts as 1); a total beyond the largest int is reported once and
// held there.  The listing back ends lay out their frames with it too.
int growframe(int offset, int size, int align, const char *what) {
    if (align < 1)
        align = 1;
    long long n = (long long)offset + (size > 0 ? size : 0);
    n = (n + align - 1) / align * align;
    if (n > 2147483647LL) {
        if (offset < 2147483647)
            report_error("size of %s exceeds %d bytes\n", what, 2147483647);
        return 2147483647;
    }
    return (int)n;
}

void allocauto(Symbol *p) {
    assert(p->sclass == AUTO);
    localoffset = growframe(localoffset, p->type->size, p->type->align, "local variables");
    p->x.offset = -localoffset;
    p->x.name = intern_decimal(-localoffset);
}

int allocarg(int align, int size) {
    argspace = growframe(argspace, 0, align, "arguments");
    int offset = argspace;
    argspace = growframe(argspace, size, 1, "arguments");
    return offset;
}

// Sibling blocks reuse one frame area, and the registers given to a block's
// register variables come back at its end.
void genblockbeg(FrameMark *e) {
    e->savedoffset = localoffset;
    e->savedfree[IREG] = freeregs[IREG];
    e->savedfree[FPREG] = freeregs[FPREG];
}

void genblockend(FrameMark *e) {
    if (localoffset > maxlocaloffset)
        maxlocaloffset = localoffset;
    localoffset = e->savedoffset;
    freeregs[IREG] = e->savedfree[IREG];
    freeregs[FPREG] = e->savedfree[FPREG];
}

// ------------------------------------------------------------- data

void genwordconst(int suffix, int size, Value v) {
    if (suffix == F && size == 4) {
        float f = (float)v.dval;
        unsigned bits;
        memcpy(&bits, &f, sizeof bits);
        output_hex_line(".word 0x", bits, "\n");
    } else if (suffix == F && size == 8) {
        unsigned w[2];
        memcpy(w, &v.dval, sizeof w);
        output_hex_line(".word 0x", w[swapwords], "\n");
        output_hex_line(".word 0x", w[1 - swapwords], "\n");
    } else if (suffix == P)
        output_hex_line(".word 0x", (unsigned)(uintptr_t)v.pval, "\n");
    else if (size == 1)
        output_hex_line(".byte 0x", (unsigned)(v.uval & 0xff), "\n");
    else if (size == 2)
        output_hex_line(".half 0x", (unsigned)(v.uval & 0xffff), "\n");
    else if (size == 4)
        output_hex_line(".word 0x", (unsigned)v.uval, "\n");
    else
        assert(0);
}

// ------------------------------------------------------------- line records

void lines_begin(LineRecords *r, const char *file) {
    if (file != nullptr) {
        print_to_output(r->fileline, file);
        r->named = file;
    }
}

void lines_at(LineRecords *r, SourcePos *pos) {
    if (pos->file != nullptr && pos->file != r->named) {
        print_to_output(r->fileline, pos->file);
        r->named = pos->file;
    }
    print_to_output(r->lineline, pos->line);
}

void lines_function(Symbol *p) {
    if (p == current_function && IR->dbgline != nullptr)
        (*IR->dbgline)(&p->src);
}

// ------------------------------------------------------------- targeting

void setresultreg(Node *p, Symbol *r) {
    p->syms[RX] = r;
}

void targetkid(Node *p, int n, Symbol *r) {
    Node *q = p->kids[n];
    assert(q);
    assert(r);
    assert(r->sclass == REGISTER || !r->x.wildcard);
    assert(q->syms[RX]);
    if (r != q->syms[RX] && !q->syms[RX]->x.wildcard) {
        // The kid's value is pinned elsewhere: copy it into r.
        Node *load = make_node(LOAD + opkind(q->op), q, nullptr, q->syms[0]);
        load->count = (short)(q->count - 1);
        q->count = 1;
        if (r->temporary && r->u.t.cse == q)
            r->u.t.cse = load;
        p->kids[n] = p->x.kids[n] = load;
        load->x.kids[0] = q;
        q = load;
    }
    q->syms[RX] = r;
    if (gentrace)
        print_to_stream(stderr, "(targeting %x->x.kids[%d]=%x to %s)\n", nodeid(p), n,
                        nodeid(q), r->x.name);
}

int regnumber(Node *p) {
    assert(p && p->syms[RX] && p->syms[RX]->x.regnode);
    return p->syms[RX]->x.regnode->number;
}

void emitiasm(Node *p) {
    print_to_output("%s", p->syms[0]->name);
}

// ----------------------------------------------------------- block copies

void copyunrolled(int k, int dreg, int doff, int sreg, int soff, int size, int tmps[]) {
    assert(IR->x.max_unaligned_load);
    if (IR->x.max_unaligned_load < k && (salign < k || dalign < k))
        k = IR->x.max_unaligned_load;
    long long i = 0;
    // Loads run two ahead of stores, so the two scratch registers alternate.
    for (; i + k < size; i += 2 * k) {
        int at = (int)i;
        (*IR->x.blkfetch)(k, addoffset(soff, at), sreg, tmps[0]);
        (*IR->x.blkfetch)(k, addoffset(soff, addoffset(at, k)), sreg, tmps[1]);
        (*IR->x.blkstore)(k, addoffset(doff, at), dreg, tmps[0]);
        (*IR->x.blkstore)(k, addoffset(doff, addoffset(at, k)), dreg, tmps[1]);
    }
    if (i < size) {
        (*IR->x.blkfetch)(k, addoffset(soff, (int)i), sreg, tmps[0]);
        (*IR->x.blkstore)(k, addoffset(doff, (int)i), dreg, tmps[0]);
    }
}

void copyblock(int dreg, int doff, int sreg, int soff, int size, int tmps[]) {
    assert(size >= 0);
    if (size == 0)
        return;
    if (size <= 2)
        copyunrolled(size, dreg, doff, sreg, soff, size, tmps);
    else if (size == 3) {
        copyunrolled(2, dreg, doff, sreg, soff, 2, tmps);
        copyunrolled(1, dreg, addoffset(doff, 2), sreg, addoffset(soff, 2), 1, tmps);
    } else if (size <= 16) {
        int words = size & ~3;
        copyunrolled(4, dreg, doff, sreg, soff, words, tmps);
        copyblock(dreg, addoffset(doff, words), sreg, addoffset(soff, words), size - words,
                  tmps);
    } else
        (*IR->x.blkloop)(dreg, doff, sreg, soff, size, tmps);
}

// --------------------------------------------------- register allocation

Symbol *takefixedreg(Symbol *r) {
    RegDesc *d = r->x.regnode;
    if ((freeregs[d->set] & d->mask) != d->mask)
        return nullptr;
    freeregs[d->set] &= ~d->mask;
    usedregs[d->set] |= d->mask;
    return r;
}

Symbol *findfreereg(Symbol *r, unsigned mask[2]) {
    if (r->x.wildcard == nullptr)
        return takefixedreg(r);
    if (r->x.wildcardbits != 0) {
        // Register i fits when all the bits of its shape at i are allowed
        // and free; the highest such i is the one the scan below finds.
        unsigned ok = mask[r->x.wildcardset] & freeregs[r->x.wildcardset];
        unsigned fits = r->x.wildcardbits;
        for (unsigned s = r->x.wildcardshape, j = 0; s != 0; s >>= 1, j++)
            if (s & 1)
                fits &= ok >> j;
        if (fits == 0)
            return nullptr;
        Symbol *reg = takefixedreg(r->x.wildcard[std::bit_width(fits) - 1]);
        assert(reg);
        return reg;
    }
    for (int i = r->x.wildcardtop - 1; i >= 0; i--) {
        Symbol *reg = r->x.wildcard[i];
        if (reg != nullptr && (reg->x.regnode->mask & ~mask[reg->x.regnode->set]) == 0 &&
            takefixedreg(reg) != nullptr)
            return reg;
    }
    return nullptr;
}

void releasereg(Symbol *r) {
    assert(r && r->x.regnode);
    freeregs[r->x.regnode->set] |= r->x.regnode->mask;
    if (gentrace) {
        print_to_stream(stderr, "(freeing %s)\n", r->x.name);
        dumpfree();
    }
}

static void ralloc(Node *p);
static void spillvalue(Symbol *r, Node *here);

// Whether one of p's instruction kids holds a register overlapping desc's.
static bool usesregs(Node *p, RegDesc *desc) {
    for (int i = 0; i < 3; i++) {
        Node *k = p->x.kids[i];
        if (k == nullptr || !k->x.registered || k->syms[RX] == nullptr)
            continue;
        RegDesc *d = k->syms[RX]->x.regnode;
        if (d != nullptr && d->set == desc->set && (d->mask & desc->mask) != 0)
            return true;
    }
    return false;
}

// The register to empty so that a register of class set becomes free at
// here: the one whose next reader lies farthest ahead.
static Symbol *spillvictim(Symbol *set, unsigned mask[2], Node *here) {
    assert(set);
    Symbol *bestreg = nullptr;
    if (set->x.wildcard == nullptr)
        bestreg = set;
    else {
        int bestdist = -1;
        for (int i = set->x.wildcardtop - 1; i >= 0; i--) {
            Symbol *r = set->x.wildcard[i];
            if (r == nullptr)
                continue;
            // A register is a candidate when it holds a live value, or when
            // another register symbol's live value occupies part of it (a
            // pair over a busy single register): spilling that value
            // frees it too.
            RegDesc *d = r->x.regnode;
            if (r->x.lastuser == nullptr && (freeregs[d->set] & d->mask) == d->mask)
                continue;
            if ((d->mask & tempregs[d->set]) == 0 || (d->mask & mask[d->set]) == 0)
                continue;
            int n = 0;
            Node *q = here;
            for (; q != nullptr; q = q->x.nextinst, n++)
                if (usesregs(q, d))
                    break;
            if (q != nullptr && n > bestdist) {
                bestdist = n;
                bestreg = r;
            }
        }
    }
    assert(bestreg);
    assert(bestreg->x.regnode->vbl == NULL);
    return bestreg;
}

static Symbol *obtainreg(Symbol *set, unsigned mask[2], Node *here) {
    Symbol *r = findfreereg(set, mask);
    if (r == nullptr) {
        r = spillvictim(set, mask, here);
        assert(r && r->x.regnode);
        spillregs(r->x.regnode->mask, r->x.regnode->set, here);
        r = findfreereg(set, mask);
    }
    assert(r && r->x.regnode);
    r->x.regnode->vbl = nullptr;
    return r;
}

void spillregs(unsigned mask, int n, Node *here) {
    here->x.spillpoint = 1;
    usedregs[n] |= mask;
    if ((mask & ~freeregs[n]) == 0)
        return;
    assert(here->x.registered == 0 || here->syms[RX] == NULL ||
           here->syms[RX]->x.regnode == NULL || here->syms[RX]->x.regnode->set != n ||
           (here->syms[RX]->x.regnode->mask & mask) == 0);
    for (Node *p = here; p != nullptr; p = p->x.nextinst)
        for (int i = 0; i < 3 && p->x.kids[i] != nullptr; i++) {
            Symbol *r = p->x.kids[i]->syms[RX];
            assert(r);
            if (p->x.kids[i]->x.registered && r->x.regnode != nullptr &&
                r->x.regnode->set == n && (r->x.regnode->mask & mask) != 0)
                spillvalue(r, here);
        }
}

// ---------------------------------------------------- instruction selection

static void prepcall(Node *p) {
    p->syms[1] = p->syms[0];
    p->syms[0] = int_constant_symbol(argspace);
    if (argspace > maxargspace)
        maxargspace = argspace;
    argspace = 0;
}

// The back end's targeting of p, where its operator is one it targets.
static void target(Node *p) {
    if (IR->x.targetnode != nullptr && (IR->x.targetops & opbit(p->op)) != 0)
        (*IR->x.targetnode)(p);
}

// Prepares p's tree for labelling, kids first.
static void prepnode(Node *p) {
    if (p->kids[0] != nullptr)
        prepnode(p->kids[0]);
    if (p->kids[1] != nullptr)
        prepnode(p->kids[1]);
    if (NeedsReg[opindex(p->op)])
        p->syms[RX] = (*IR->x.rmap)(opkind(p->op));
    switch (generic(p->op)) {
    case ASGN:
        // The value is computed into the variable's register, or, for a
        // temporary, bound to it.
        if (p->kids[0] != nullptr && p->kids[0]->op == VREGP)
            targetkid(p, 1, p->kids[0]->syms[0]);
        break;
    case INDIR:
        if (p->kids[0] != nullptr && p->kids[0]->op == VREGP)
            p->syms[RX] = p->kids[0]->syms[0];
        break;
    case CVI: case CVP: case CVU:
        // A narrowing or same-size conversion is a register copy.
        if (optype(p->op) != F && p->syms[0] != nullptr &&
            p->syms[0]->u.c.value.ival >= opsize(p->op))
            p->op = (short)(LOAD + opkind(p->op));
        break;
    case ADDRF: case ADDRL:
        if (p->syms[0] != nullptr && p->syms[0]->sclass == REGISTER)
            p->op = VREGP;
        break;
    }
    target(p);
}

Node *reusecse(Node *p, int nt) {
    // The flag first: only a register read can have it, and few do.
    if (p->x.recompute && readsreg(p)) {
        Symbol *t = p->syms[RX];
        if (t != nullptr && t->temporary && t->u.t.cse != nullptr &&
            t->u.t.cse->x.match != nullptr && matchcost(t->u.t.cse->x.match, nt) == 0)
            return t->u.t.cse;
    }
    return p;
}

int ruleof(Node *p, int nt) {
    assert(p);
    int rule = (*IR->x._rule)(p->x.match, nt);
    if (rule == 0) {
        print_to_stream(stderr, "(%x->op=%s at %w is corrupt.)\n", nodeid(p),
                        operator_name(p->op), &token_pos);
        assert(0);
    }
    return rule;
}

static void dumprule(int rulenum) {
    assert(rulenum);
    print_to_stream(stderr, "%s / %s", IR->x._ruletext[rulenum], IR->x._rulefmt[rulenum]);
    if (!IR->x._ruleinst[rulenum])
        print_to_stream(stderr, "\n");
}

static void dumpcover(Node *p, int nt, int depth) {
    p = reusecse(p, nt);
    int rule = ruleof(p, nt);
    print_to_stream(stderr, "dumpcover(%x) = ", nodeid(p));
    for (int i = 0; i < depth; i++)
        print_to_stream(stderr, " ");
    dumprule(rule);
    const short *nts = IR->x._kidnonterms[rule];
    Node *kids[MAXKIDS];
    kidcount(rule);
    (*IR->x._kids)(p, rule, kids);
    for (int i = 0; nts[i] != 0; i++)
        dumpcover(kids[i], nts[i], depth + 1);
}

// The rule that p's match record chooses for nt, or 0 for none: the
// matcher's goal table read in place, without a call.
static inline int chosenrule(Node *p, int nt) {
    const MatchGoal *goals = IR->x._goals;
    if (goals == nullptr || p->x.match == nullptr)
        return (*IR->x._rule)(p->x.match, nt);
    const MatchGoal &g = goals[nt];
    unsigned word;
    memcpy(&word, (const char *)p->x.match + g.offset, sizeof word);
    return g.rules[(word >> g.shift) & g.mask];
}

// ruleof for the passes that ask it of every node of a cover (the reducer,
// the splits, the allocator, the emitter), in line.
static inline int coverrule(Node *p, int nt) {
    int rule = chosenrule(p, nt);
    return rule != 0 ? rule : ruleof(p, nt);
}

// The subtree of p at the end of a way of the matcher's _kidways.
static Node *kidat(Node *p, unsigned way) {
    for (unsigned n = way & 15, bits = way >> 4; n > 0; n--, bits >>= 1)
        p = p->kids[bits & 1];
    return p;
}

// Whether selectrules marked an instruction whose result is pinned to a
// fixed register (no wildcard, no register variable): only then has
// splitfixed anything to split.
static bool markedfixed;

// Marks p as the instruction for nonterminal nt when rule is an
// instruction rule, and counts the use of a temporary it reads.
static void markinst(Node *p, int nt, int rule) {
    if (IR->x._ruleinst[rule]) {
        assert(p->x.inst == 0 || p->x.inst == nt);
        p->x.inst = (short)nt;
        Symbol *t = p->syms[RX];
        if (t != nullptr && t->x.wildcard == nullptr && t->x.regnode != nullptr &&
            t->sclass != REGISTER)
            markedfixed = true;
        if (t != nullptr && t->temporary) {
            t->x.nuses++;
            if (gentrace)
                print_to_stream(stderr, "(using %s)\n", t->name);
        }
    }
}

// Marks the instructions of the cover of p for nonterminal nt, kids before
// their parent.  A rule with one nonterminal leaf (a chain rule, a unary
// operator) descends in the loop, leaving its mark pending on a small stack
// when it is an instruction, so that long single-kid paths cost no
// recursion; rules with more leaves recurse.
static void selectrules(Node *p, int nt) {
    enum { DEPTH = 32 };
    struct Pending {
        Node *p;
        int nt, rule;
    } pending[DEPTH];
    int depth = 0;
    const short *const *kidnonterms = IR->x._kidnonterms;
    const unsigned short *const *kidways = IR->x._kidways;
    const char *ruleinst = IR->x._ruleinst;
    for (;;) {
        p = reusecse(p, nt);
        int rule = coverrule(p, nt);
        const short *nts = kidnonterms[rule];
        if (kidways != nullptr && nts[0] != 0 && nts[1] == 0 &&
            (!ruleinst[rule] || depth < DEPTH)) {
            if (ruleinst[rule])
                pending[depth++] = {p, nt, rule};
            p = kidat(p, kidways[rule][0]);
            nt = nts[0];
            continue;
        }
        if (kidways != nullptr) {
            const unsigned short *ways = kidways[rule];
            for (int i = 0; nts[i] != 0; i++)
                selectrules(kidat(p, ways[i]), nts[i]);
        } else {
            Node *kids[MAXKIDS];
            kidcount(rule);
            (*IR->x._kids)(p, rule, kids);
            for (int i = 0; nts[i] != 0; i++)
                selectrules(kids[i], nts[i]);
        }
        markinst(p, nt, rule);
        break;
    }
    while (depth > 0) {
        const Pending &q = pending[--depth];
        markinst(q.p, q.nt, q.rule);
    }
}

// Collects into out the nearest instructions of p's tree, p included, and
// returns how many there are; out holds max of them.
static int nearestinsts(Node *p, Node **out, int n, int max) {
    if (p == nullptr)
        return n;
    if (p->x.inst != 0) {
        if (n < max)
            out[n] = p;
        return n + 1;
    }
    return nearestinsts(p->kids[1], out, nearestinsts(p->kids[0], out, n, max), max);
}

// A two-address ("?") instruction begins by copying its first operand into
// its result register.  When the result is a register variable that the
// second or third operand reads, that copy would destroy the operand, so
// the value of such an assignment root p is computed into a register of its
// own and then copied into the variable.
static void splitregvar(Node *p) {
    if (generic(p->op) != ASGN || p->kids[0] == nullptr || p->kids[0]->op != VREGP)
        return;
    Symbol *v = p->kids[0]->syms[0];
    Node *e = p->kids[1];
    if (v == nullptr || v->temporary || v->x.regnode == nullptr || e == nullptr ||
        e->syms[RX] != v || e->x.inst == 0 ||
        *IR->x._rulefmt[coverrule(e, e->x.inst)] != '?')
        return;
    Node *kids[3] = {nullptr, nullptr, nullptr};
    int n = nearestinsts(e->kids[1], kids, nearestinsts(e->kids[0], kids, 0, 3), 3);
    if (kids[0] != nullptr && kids[0]->syms[RX] == v)
        return;  // the copy is skipped: the result already is operand 0
    RegDesc *d = v->x.regnode;
    bool clash = false;
    for (int i = 1; i < n && i < 3; i++) {
        Symbol *r = kids[i]->syms[RX];
        if (r != nullptr && r->x.regnode != nullptr && r->x.regnode->set == d->set &&
            (r->x.regnode->mask & d->mask) != 0)
            clash = true;
    }
    Symbol *set = (*IR->x.rmap)(opkind(e->op));
    if (!clash || set == nullptr)
        return;
    Node *load = make_node(LOAD + opkind(e->op), e, nullptr, e->syms[0]);
    short count = e->count;
    load->count = (short)(count - 1);
    e->count = 1;
    load->syms[RX] = v;
    e->syms[RX] = set;
    p->kids[1] = load;
    // Labelling the copy labels e's tree again, with the same outcome.
    (*IR->x._label)(load);
    int nt = e->x.inst;
    int rule = (*IR->x._rule)(load->x.match, nt);
    Node *lkids[MAXKIDS];
    const short *nts = rule != 0 ? IR->x._kidnonterms[rule] : nullptr;
    if (rule != 0 && IR->x._ruleinst[rule] && nts[0] == nt && nts[1] == 0 &&
        (*IR->x._kids)(load, rule, lkids)[0] == e) {
        load->x.inst = (short)nt;
        return;
    }
    // The grammar has no copy for this value: leave the tree as it was.
    p->kids[1] = e;
    e->syms[RX] = v;
    e->count = count;
}

// Whether the register r of a second or third operand may overlap the fixed
// register fixed: a wildcard or a temporary may get any register.
static bool mayoverlap(Symbol *r, Symbol *fixed) {
    if (r == nullptr || r->x.wildcard != nullptr || r->x.regnode == nullptr)
        return true;
    RegDesc *a = r->x.regnode, *b = fixed->x.regnode;
    return a->set == b->set && (a->mask & b->mask) != 0;
}

// The same hazard as splitregvar's, for a result that its reader pins to a
// fixed register (a return value, a dividend, a shift count): the allocator
// can keep a wildcard result off the other operands' registers, but not a
// fixed one.  Such a two-address instruction below slot n of parent
// computes into a register of its class, and a copy delivers the value to
// the fixed register.
static void splitfixed(Node *parent, int n) {
    Node *e = parent->kids[n];
    if (e == nullptr)
        return;
    if (e->kids[0] != nullptr)
        splitfixed(e, 0);
    if (e->kids[1] != nullptr)
        splitfixed(e, 1);
    Symbol *r = e->syms[RX];
    if (e->x.inst == 0 || r == nullptr || r->x.wildcard != nullptr || r->x.regnode == nullptr ||
        r->sclass == REGISTER || *IR->x._rulefmt[coverrule(e, e->x.inst)] != '?')
        return;
    Node *kids[3] = {nullptr, nullptr, nullptr};
    int k = nearestinsts(e->kids[1], kids, nearestinsts(e->kids[0], kids, 0, 3), 3);
    bool clash = false;
    for (int i = 1; i < k && i < 3; i++)
        clash = clash || mayoverlap(kids[i]->syms[RX], r);
    Symbol *set = (*IR->x.rmap)(opkind(e->op));
    if (!clash || set == nullptr)
        return;
    short count = e->count;
    Node *load = make_node(LOAD + opkind(e->op), e, nullptr, e->syms[0]);
    load->count = count;
    e->count = 1;
    load->syms[RX] = r;
    e->syms[RX] = set;
    parent->kids[n] = load;
    // Labelling the copy labels e's tree again, with the same outcome.
    (*IR->x._label)(load);
    int nt = e->x.inst;
    int rule = (*IR->x._rule)(load->x.match, nt);
    Node *lkids[MAXKIDS];
    const short *nts = rule != 0 ? IR->x._kidnonterms[rule] : nullptr;
    if (rule != 0 && IR->x._ruleinst[rule] && nts[0] == nt && nts[1] == 0 &&
        (*IR->x._kids)(load, rule, lkids)[0] == e) {
        load->x.inst = (short)nt;
        return;
    }
    // The grammar has no copy for this value: leave the tree as it was.
    parent->kids[n] = e;
    e->syms[RX] = r;
    e->count = count;
}

// Prepares, labels and reduces p for the nonterminal goal: stmt for a
// root, the nonterminal of the value it replaces for a reload.  Returns
// false, reducing nothing, when no rule covers p: its costs reached the
// matcher's infinity, as in a very deep expression.
static bool labelreduce(Node *p, int goal) {
    assert(p->x.inst == 0);
    prepnode(p);
    if (gentrace) {
        dumptree(p);
        print_to_stream(stderr, "\n");
    }
    (*IR->x._label)(p);
    if (chosenrule(p, goal) == 0)
        return false;
    if (gentrace)
        dumpcover(p, goal, 0);
    markedfixed = false;
    selectrules(p, goal);
    splitregvar(p);
    // Without shared nodes, every instruction of p's tree was marked just
    // now, so a tree without a fixed result needs no walk.
    if (markedfixed || IR->wants_dag) {
        splitfixed(p, 0);
        splitfixed(p, 1);
    }
    return true;
}

// While geninsts prunes a forest, the last instruction listed so far; null
// when foldtemps only prunes.
static Node *listtail;

// Appends the pruned instruction p to the list after listtail, and links
// each temporary's readers among its kids, the last one first.
static void appendinst(Node *p) {
    p->x.previnst = listtail;
    p->x.nextinst = nullptr;
    listtail->x.nextinst = p;
    listtail = p;
    for (int i = 0; i < 3 && p->x.kids[i] != nullptr; i++) {
        Node *k = p->x.kids[i];
        Symbol *t = k->syms[RX];
        assert(t);
        if (t->temporary) {
            k->x.prioruse = t->x.lastuser;
            t->x.lastuser = k;
        }
    }
}

// Prunes p's tree to its instructions: each instruction collects the
// nearest instructions below it in its x.kids, and the nearest instructions
// of p itself go to out, which holds up to end.  Returns the next free slot.
// With listtail set, each instruction is listed as soon as its kids are,
// which is evaluation order.
static Node **foldtemps(Node *p, Node **out, Node **end) {
    if (p == nullptr)
        return out;
    p->x.kids[0] = p->x.kids[1] = p->x.kids[2] = nullptr;
    if (p->x.inst != 0) {
        Symbol *t = p->syms[RX];
        if (t != nullptr && t->temporary && t->x.nuses < 2) {
            // Every use recomputes the cached value; nothing reads the
            // register, so the computation is no instruction of its own.
            p->x.inst = 0;
            if (gentrace)
                print_to_stream(stderr, "(clobbering %s)\n", t->name);
        }
    }
    // The empty kids of the many leaves are skipped here, not called.
    if (p->x.inst == 0) {
        if (p->kids[0] != nullptr)
            out = foldtemps(p->kids[0], out, end);
        return p->kids[1] != nullptr ? foldtemps(p->kids[1], out, end) : out;
    }
    Node **k = p->x.kids;
    if (p->kids[0] != nullptr)
        k = foldtemps(p->kids[0], k, p->x.kids + 3);
    if (p->kids[1] != nullptr)
        foldtemps(p->kids[1], k, p->x.kids + 3);
    assert(out < end);
    *out = p;
    if (listtail != nullptr)
        appendinst(p);
    return out + 1;
}

// Inserts p's instructions, kids first, after prev; returns the last one.
static Node *listinsts(Node *p, Node *prev) {
    for (int i = 0; i < 3 && p->x.kids[i] != nullptr; i++)
        prev = listinsts(p->x.kids[i], prev);
    p->x.previnst = prev;
    p->x.nextinst = prev->x.nextinst;
    if (prev->x.nextinst != nullptr)
        prev->x.nextinst->x.previnst = p;
    prev->x.nextinst = p;
    if (gentrace)
        print_to_stream(stderr, "(listing %x)\n", nodeid(p));
    return p;
}

Node *geninsts(Node *forest) {
    // An asm statement's text goes to the assembler only through a rule of
    // the target's grammar; where the grammar has none, it is refused.
    for (Node **q = &forest; *q != nullptr;)
        if (generic((*q)->op) == CVC && IR->x._hasterminal != nullptr &&
            !(*IR->x._hasterminal)((*q)->op)) {
            report_error("asm statements are not supported by this target\n");
            *q = (*q)->link;
        } else {
            q = &(*q)->link;
        }
    if (forest == nullptr)
        return nullptr;
    for (Node *p = forest; p != nullptr; p = p->link) {
        assert(p->count == 0);
        if (generic(p->op) == CALL)
            prepcall(p);
        else if (generic(p->op) == ASGN && p->kids[1] != nullptr &&
                 generic(p->kids[1]->op) == CALL)
            prepcall(p->kids[1]);
        else if (generic(p->op) == ARG && IR->x.doarg != nullptr)
            (*IR->x.doarg)(p);
        if (!labelreduce(p, 1)) {
            // A counted error: no code is written for the function.
            report_error("expression too complicated\n");
            return nullptr;
        }
        p->x.listed = 1;
    }
    // The trees share no nodes, so each is pruned and listed in one walk;
    // a root that is no instruction contributes its nearest ones.
    Node head;
    head.x.nextinst = nullptr;
    listtail = &head;
    for (Node *p = forest; p != nullptr; p = p->link) {
        Node *scratch[3];
        foldtemps(p, scratch, scratch + 3);
    }
    listtail = nullptr;
    forest = head.x.nextinst;
    assert(forest);
    forest->x.previnst = nullptr;
    Node *first = forest;
    if (gentrace)
        for (Node *p = first; p != nullptr; p = p->x.nextinst)
            print_to_stream(stderr, "(listing %x)\n", nodeid(p));
    for (Node *p = first; p != nullptr; p = p->x.nextinst) {
        ralloc(p);
        if (p->x.listed && needsregister(p)) {
            // The root's value is not used.
            Symbol *r = p->syms[RX];
            assert(r && r->x.regnode);
            if (r->sclass != REGISTER)
                releasereg(r);
        }
    }
    while (first->x.previnst != nullptr)
        first = first->x.previnst;
    return first;
}

// --------------------------------------------------------------- emission

static bool isselfmove(Node *p) {
    if (!p->x.ismove || p->syms[RX] == nullptr || p->x.kids[0] == nullptr ||
        p->x.kids[0]->syms[RX] == nullptr)
        return false;
    const char *a = p->syms[RX]->x.name, *b = p->x.kids[0]->syms[RX]->x.name;
    return a != nullptr && b != nullptr && strcmp(a, b) == 0;
}

// Removes the copy p from src into tmp when the later reads of tmp can read
// src instead; returns 1 when it did.
static int requate(Node *p) {
    if (p->x.kids[0] == nullptr)
        return 0;
    Symbol *src = p->x.kids[0]->syms[RX];
    Symbol *tmp = p->syms[RX];
    assert(src && src->x.regnode && tmp);
    if (gentrace)
        print_to_stream(stderr, "(requate(%x): tmp=%s src=%s)\n", nodeid(p), tmp->x.name,
                        src->x.name);
    int n = 0;
    Node *q = p->x.nextinst;
    for (; q != nullptr; q = q->x.nextinst) {
        Symbol *r = q->syms[RX];
        if (q->x.ismove && r == src && q->x.kids[0] != nullptr &&
            q->x.kids[0]->syms[RX] == tmp) {
            // A copy back from tmp to src becomes a self-move.
            if (gentrace)
                print_to_stream(stderr, "(requate arm 0 at %x)\n", nodeid(q));
            q->syms[RX] = tmp;
            continue;
        }
        if (r != nullptr && r->x.regnode != nullptr &&
            r->x.regnode->set == src->x.regnode->set &&
            (r->x.regnode->mask & src->x.regnode->mask) != 0 && !isselfmove(q) &&
            !readsreg(q))
            return 0;
        if (q->x.spillpoint)
            return 0;
        if ((generic(q->op) == CALL || q->op == LABELV) && q->x.nextinst != nullptr)
            return 0;
        if (r == tmp && readsreg(q)) {
            if (gentrace)
                print_to_stream(stderr, "(requate arm 5 at %x)\n", nodeid(q));
            n++;
        } else if (r == tmp)
            break;
    }
    if (gentrace)
        print_to_stream(stderr, "(requate arm 7 at %x)\n", nodeid(q));
    assert(n > 0);
    for (q = p->x.nextinst; n > 0 && q != nullptr; q = q->x.nextinst)
        if (q->syms[RX] == tmp && readsreg(q)) {
            q->syms[RX] = src;
            n--;
        }
    return 1;
}

static void putname(Symbol *s) {
    assert(s && s->x.name);
    output_string(s->x.name);
}

// The frame offset escapes: the decimal number at the start of a name plus
// the frame size.
static void putframeoffset(Symbol *s) {
    assert(s && s->x.name);
    const char *t = s->x.name;
    while (*t == ' ' || *t == '\t')
        t++;
    bool negative = *t == '-';
    if (*t == '-' || *t == '+')
        t++;
    long long n = 0;
    for (; *t >= '0' && *t <= '9'; t++)
        if (n < 100000000000LL)
            n = n * 10 + (*t - '0');
    output_decimal((negative ? -n : n) + framesize);
}

// Templates are split into pieces once, when a rule is first expanded, so
// that expansion copies literal text in runs and dispatches each escape
// without looking at the template's characters again.  The pieces are a
// byte string: a byte from 1 to PIECE_MAXRUN is followed by that many
// literal bytes; the escape bytes below stand for an escape each;
// PIECE_END ends the string, which is followed by OUTPUT_BLOCK bytes of
// padding, so that runs are written as blocks of that size.  "%" before any
// other character is literal text, and a lone "%" at the end ends the
// template.
enum {
    PIECE_END = 0,
    PIECE_MAXRUN = 127,
    PIECE_KID = 128,     // + i: "%0" to "%9"
    PIECE_NAME = 138,    // + i: "%a" to "%c"
    PIECE_OFFSET = 141,  // + i: "%A" to "%C"
    PIECE_FRAME = 144,   // "%F"
};

struct SplitTemplate {
    const char *fmt;        // the template that was split; null: none yet
    unsigned char *pieces;  // null for a "#" template
    int rest;               // "?": where the pieces after the first line begin
    bool usekids;           // some escape names a kid
};

// The split templates by rule number, grown as rules are met.  An entry
// whose fmt is not the record's template (another record, or a table that
// changed) is split again.
static SplitTemplate *splits;
static int nsplits;

static void splittemplate(SplitTemplate *t, int rule, const char *fmt) {
    free(t->pieces);
    *t = SplitTemplate{fmt, nullptr, 0, false};
    if (*fmt == '#')
        return;
    // Each source byte gives at most one piece byte, and each run one
    // header, a run being at least one source byte long.
    size_t len = strlen(fmt);
    unsigned char *out = (unsigned char *)calloc(2 * len + 2 + OUTPUT_BLOCK, 1);
    if (out == nullptr) {
        report_error("insufficient memory\n");
        exit(1);
    }
    t->pieces = out;
    int nkids = kidcount(rule);
    const char *s = fmt;
    // A "?" template may skip its first line, up to and including its
    // first newline, so a run never crosses that point.
    const char *cut = nullptr;
    if (*s == '?') {
        s++;
        cut = strchr(s, '\n');
        cut = cut != nullptr ? cut + 1 : s + strlen(s);
    }
    unsigned char *run = nullptr;  // the header of the run being filled
    for (;;) {
        if (s == cut) {
            run = nullptr;
            t->rest = (int)(out - t->pieces);
        }
        if (*s == 0)
            break;
        int c = *s++;
        if (c == '%') {
            c = *s++;
            int piece = -1;
            if (c == 0)
                break;
            if (c >= '0' && c <= '9') {
                assert(c - '0' < nkids);
                piece = PIECE_KID + c - '0';
                t->usekids = true;
            } else if (c >= 'a' && c <= 'c')
                piece = PIECE_NAME + c - 'a';
            else if (c >= 'A' && c <= 'C')
                piece = PIECE_OFFSET + c - 'A';
            else if (c == 'F')
                piece = PIECE_FRAME;
            if (piece >= 0) {
                *out++ = (unsigned char)piece;
                run = nullptr;
                continue;
            }
        }
        if (run == nullptr || *run == PIECE_MAXRUN) {
            run = out++;
            *run = 0;
        }
        ++*run;
        *out++ = (unsigned char)c;
    }
    *out = PIECE_END;
}

static SplitTemplate *splitof(int rule, const char *fmt) {
    if (rule >= nsplits) {
        int n = nsplits == 0 ? 256 : nsplits;
        while (n <= rule)
            n *= 2;
        SplitTemplate *grown = (SplitTemplate *)realloc(splits, n * sizeof *splits);
        if (grown == nullptr) {
            report_error("insufficient memory\n");
            exit(1);
        }
        for (int i = nsplits; i < n; i++)
            grown[i] = SplitTemplate{nullptr, nullptr, 0, false};
        splits = grown;
        nsplits = n;
    }
    SplitTemplate *t = &splits[rule];
    if (t->fmt != fmt)
        splittemplate(t, rule, fmt);
    return t;
}

// A kid escape that ends a template (a chain rule's "%0", for one) is
// expanded by going round again rather than by a call.
void emittemplate(Node *p, int nt) {
    for (;;) {
        p = reusecse(p, nt);
        int rule = coverrule(p, nt);
        const char *fmt = IR->x._rulefmt[rule];
        assert(fmt);
        if (IR->x._ruleinst[rule] && p->x.written) {
            putname(p->syms[RX]);
            return;
        }
        if (*fmt == '#') {
            assert(IR->x.emit2);
            (*IR->x.emit2)(p);
            return;
        }
        const SplitTemplate *t = splitof(rule, fmt);
        const unsigned char *piece = t->pieces;
        if (*fmt == '?') {
            assert(p->kids[0]);
            // The result already is the first operand: skip the move.
            if (p->x.kids[0] != nullptr && p->syms[RX] == p->x.kids[0]->syms[RX])
                piece += t->rest;
        }
        // The kids come from the matcher's ways where it has them, which
        // costs a step or two per escape instead of a call per template.
        const unsigned short *ways = IR->x._kidways != nullptr ? IR->x._kidways[rule] : nullptr;
        Node *kids[MAXKIDS];
        if (t->usekids && ways == nullptr)
            (*IR->x._kids)(p, rule, kids);
        int c;
        for (;;) {
            c = *piece++;
            if (c <= PIECE_MAXRUN) {
                if (c == PIECE_END)
                    return;
                if (c <= OUTPUT_BLOCK)
                    output_short((const char *)piece, c);
                else
                    output_write((const char *)piece, c);
                piece += c;
            } else if (c < PIECE_NAME) {
                if (*piece == PIECE_END)
                    break;
                int i = c - PIECE_KID;
                emittemplate(ways != nullptr ? kidat(p, ways[i]) : kids[i], IR->x._kidnonterms[rule][i]);
            } else if (c < PIECE_OFFSET)
                putname(p->syms[c - PIECE_NAME]);
            else if (c < PIECE_FRAME)
                putframeoffset(p->syms[c - PIECE_OFFSET]);
            else
                output_decimal(framesize);
        }
        int i = c - PIECE_KID;
        nt = IR->x._kidnonterms[rule][i];
        p = ways != nullptr ? kidat(p, ways[i]) : kids[i];
    }
}

void emitinsts(Node *forest) {
    for (Node *p = forest; p != nullptr; p = p->x.nextinst) {
        assert(p->x.registered);
        if (!((p->x.canequate && requate(p)) || isselfmove(p)))
            (*emithook)(p, p->x.inst);
        p->x.written = 1;
    }
}

// ------------------------------------------------- allocation and spilling

static void ralloc(Node *p) {
    unsigned mask[2] = {tempregs[0], tempregs[1]};
    assert(p);
    if (gentrace)
        print_to_stream(stderr, "(rallocing %x)\n", nodeid(p));
    for (int i = 0; i < 3 && p->x.kids[i] != nullptr; i++) {
        Node *kid = p->x.kids[i];
        Symbol *r = kid->syms[RX];
        assert(r && kid->x.registered);
        if (r->sclass != REGISTER && r->x.lastuser == kid)
            releasereg(r);
    }
    if (!p->x.registered && needsregister(p)) {
        Symbol *sym = p->syms[RX];
        assert(sym);
        Symbol *set = sym->temporary ? (*IR->x.rmap)(opkind(p->op)) : sym;
        assert(set);
        if (set->sclass != REGISTER) {
            if (*IR->x._rulefmt[coverrule(p, p->x.inst)] == '?')
                // The result may not share the second or third operand's
                // register; it may share the first's, whose copy it skips.
                for (int i = 1; i < 3 && p->x.kids[i] != nullptr; i++) {
                    Symbol *r = p->x.kids[i]->syms[RX];
                    assert(p->x.kids[i]->x.registered);
                    assert(r && r->x.regnode);
                    assert(sym->x.wildcard || sym != r);
                    mask[r->x.regnode->set] &= ~r->x.regnode->mask;
                }
            Symbol *r = obtainreg(set, mask, p);
            if (sym->temporary) {
                r->x.lastuser = sym->x.lastuser;
                for (Node *q = sym->x.lastuser; q != nullptr; q = q->x.prioruse) {
                    q->syms[RX] = r;
                    q->x.registered = 1;
                    if (sym->u.t.cse != nullptr && q->x.ismove)
                        q->x.canequate = 1;
                }
            } else {
                p->syms[RX] = r;
                r->x.lastuser = p;
            }
            if (gentrace) {
                print_to_stream(stderr, "(allocating %s to node %x)\n", r->x.name, nodeid(p));
                dumpfree();
            }
        }
    }
    p->x.registered = 1;
    if (IR->x.spillclobbers != nullptr && (IR->x.clobberops & opbit(p->op)) != 0)
        (*IR->x.spillclobbers)(p);
}

static int pointeraddress(void) {
    return ADDRL + P + (IR->ptrmetric.size << 10);
}

// Stores register r, whose value def computed, into tmp just after def.
static void genspill(Symbol *r, Node *def, Symbol *tmp) {
    if (gentrace) {
        print_to_stream(stderr, "(spilling %s to local %s)\n", r->x.name, tmp->x.name);
        print_to_stream(stderr, "(genspill: ");
        dumptree(def);
        print_to_stream(stderr, ")\n");
    }
    Symbol *s = arena_new<Symbol>(ARENA_FUNC);
    s->sclass = REGISTER;
    s->name = s->x.name = r->x.name;
    s->x.regnode = r->x.regnode;
    int addr = pointeraddress();
    Node *q = make_node(INDIR + opkind(def->op), make_node(addr, nullptr, nullptr, s), nullptr,
                        nullptr);
    q = make_node(ASGN + opkind(def->op), make_node(addr, nullptr, nullptr, tmp), q, nullptr);
    q->syms[0] = int_constant_symbol(tmp->type->size);
    q->syms[1] = int_constant_symbol(tmp->type->align);
    q->x.spillpoint = 1;
    [[maybe_unused]] bool covered = labelreduce(q, 1);
    assert(covered);
    Node *scratch[3];
    foldtemps(q, scratch, scratch + 3);
    Node *last = listinsts(q, def);
    for (Node *p = def->x.nextinst; p != last->x.nextinst; p = p->x.nextinst) {
        ralloc(p);
        assert(!p->x.listed || !NeedsReg[opindex(p->op)] || !(*IR->x.rmap)(opkind(p->op)));
    }
}

// Puts p's x.kids[n] in place of the instruction kid numbered n of the
// tree below slot; k counts the instruction kids met so far.
static int reprune(Node **slot, int k, int n, Node *p) {
    Node *q = *slot;
    if (q == nullptr || k > n)
        return k;
    if (q->x.inst == 0)
        return reprune(&q->kids[1], reprune(&q->kids[0], k, n, p), n, p);
    if (k != n)
        return k + 1;
    if (gentrace)
        print_to_stream(stderr, "(reprune changes %x from %x to %x)\n", nodeid(slot),
                        nodeid(*slot), nodeid(p->x.kids[n]));
    *slot = p->x.kids[n];
    // Apply p's register constraints to the new kid without changing p.
    Node copy = *p;
    target(&copy);
    return k + 1;
}

// Makes p read its i-th instruction kid's value back from tmp.
static void genreload(Node *p, Symbol *tmp, int i) {
    if (gentrace) {
        print_to_stream(stderr, "(replacing %x with a reload from %s)\n",
                        nodeid(p->x.kids[i]), tmp->x.name);
        print_to_stream(stderr, "(genreload: ");
        dumptree(p->x.kids[i]);
        print_to_stream(stderr, ")\n");
    }
    Node *old = p->x.kids[i];
    Node *q = make_node(INDIR + opkind(old->op),
                        make_node(pointeraddress(), nullptr, nullptr, tmp), nullptr, nullptr);
    q->count = 1;
    p->x.kids[i] = q;
    // The reload delivers the value for the nonterminal the instruction
    // it replaces was reduced to; a grammar need not derive stmt from it.
    [[maybe_unused]] bool covered = labelreduce(q, old->x.inst != 0 ? old->x.inst : 1);
    assert(covered);
    Node *scratch[3];
    foldtemps(q, scratch, scratch + 3);
    int k = reprune(&p->kids[0], 0, i, p);
    reprune(&p->kids[1], k, i, p);
    foldtemps(p, scratch, scratch + 3);
    assert(p->x.previnst);
    listinsts(q, p->x.previnst);
}

static void spillvalue(Symbol *r, Node *here) {
    Node *p = r->x.lastuser;
    assert(p);
    for (;;) {
        assert(r == p->syms[RX]);
        if (p->x.prioruse == nullptr)
            break;
        p = p->x.prioruse;
    }
    assert(p->x.registered && !readsreg(p));
    Symbol *tmp = new_temporary_local(AUTO, optype(p->op), opsize(p->op));
    genspill(r, p, tmp);
    for (p = here->x.nextinst; p != nullptr; p = p->x.nextinst)
        for (int i = 0; i < 3 && p->x.kids[i] != nullptr; i++) {
            Node *k = p->x.kids[i];
            if (k->x.registered && k->syms[RX] == r)
                genreload(p, tmp, i);
        }
    releasereg(r);
}

// ------------------------------------------------ cost hooks of the matchers
// The generated labellers call these with the node being labelled; their
// values are costs, 0x7fff being infinite.

// A read of a temporary that caches a constant or an address can be
// recomputed instead of read from its register.
int recomputable(Node *p) {
    assert(p && p->syms[RX]);
    Symbol *t = p->syms[RX];
    if (t->temporary && t->u.t.cse) {
        int op = generic(t->u.t.cse->op);
        if (op == CNST || op == ADDRG || op == ADDRF || op == ADDRL) {
            p->x.recompute = 1;
            return 1;
        }
    }
    return 0;
}

// Register-to-register copies cost 1 and are marked for copy elimination.
int markmove(Node *p) {
    p->x.ismove = 1;
    return 1;
}
