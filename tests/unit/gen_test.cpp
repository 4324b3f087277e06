// The shared code generator: register construction and masks, register
// variables, frame and argument layout, kid targeting, block copies,
// template escapes, and whole forests through geninsts and emitinsts.
//
// The forests are labelled by a small matcher written here by hand over a
// toy grammar: a table of rules whose patterns are little trees, a labeller
// that tries every rule rooted at a node's operator and closes over chain
// rules, and the lookup, kid and table entries of the matcher anatomy.  Its
// per-node record keeps the costs first, as every matcher does.  The same
// grammar also goes through the matcher generator (grammars/gentoy.grammar),
// and every test of templates and whole forests runs with both matchers.  The toy machine has eight integer
// registers r0-r7; r0-r3 hold values and r4-r7 register variables.
#include "ansic.h"
#include "fixture.h"
#include "gentoy_matcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fixture::written;

using fixture::program_name;

// ------------------------------------------------------------- toy grammar

enum { STMT = 1, REG = 2, CON = 3, ADDR = 4, NNT = 4 };

// A tree pattern. With op 0 the node under it may be of any operator and is derived from the
// nonterminal nt; otherwise op must equal the node's whole operator, size included, and nt goes
// unused. A null k0 or k1 puts no condition on that kid.
struct Pat {
    int op;  // 0: a nonterminal leaf
    int nt;
    const Pat *k0, *k1;
};

// READREG and MOVE rules get extra treatment in toylabel: the first may let a read be recomputed,
// the second marks the node as a copy and costs one more than its row says.
enum { PLAIN, READREG, MOVE };

// One row of the grammar. The row's index is the rule number that the labeller stores and the test
// bodies use to reach a template, so rows can't be reordered without changing those tests.
struct Rule {
    int lhs;
    const Pat *pat;
    const char *text;
    const char *fmt;
    int cost;
    int kind;
};

// These three are leaves. When one of them is the root of a rule, as in rules 4 and 14, the rule
// is a chain rule: toylabel's own loop passes it over and closechains applies it.
const Pat reg_ = {0, REG, nullptr, nullptr};
const Pat con_ = {0, CON, nullptr, nullptr};
const Pat addr_ = {0, ADDR, nullptr, nullptr};
// Stands for the address of something kept in a register. Patterns with it take no kid, so they
// add nothing to the cost of a match.
const Pat vregp = {VREGP, 0, nullptr, nullptr};
// An operator carries its operand size above the low ten bits, so 4 bytes add 4 << 10 = 4096. Both
// constants have the same value because the type letter is part of the operator itself.
const int I4 = 4 << 10, P4 = 4 << 10;

const Pat p_readi = {INDIRI + I4, 0, &vregp, nullptr};
const Pat p_writei = {ASGNI + I4, 0, &vregp, &reg_};
const Pat p_cnst = {CNSTI + I4, 0, nullptr, nullptr};
const Pat p_addrl = {ADDRLP + P4, 0, nullptr, nullptr};
const Pat p_addrg = {ADDRGP + P4, 0, nullptr, nullptr};
const Pat p_ldi = {INDIRI + I4, 0, &addr_, nullptr};
const Pat p_ldp = {INDIRP + P4, 0, &addr_, nullptr};
const Pat p_sti = {ASGNI + I4, 0, &addr_, &reg_};
// Overlaps p_add, since a constant can also become a reg through rule 4. With a loaded first
// operand of cost 1, rule 10 totals 1+0+1 = 2 and rule 11 totals 1+1+1 = 3, so the constant stays
// in the instruction.
const Pat p_addc = {ADDI + I4, 0, &reg_, &con_};
const Pat p_add = {ADDI + I4, 0, &reg_, &reg_};
const Pat p_sub = {SUBI + I4, 0, &reg_, &reg_};
const Pat p_loadi = {LOADI + I4, 0, &reg_, nullptr};
const Pat p_calli = {CALLI + I4, 0, &addr_, nullptr};
const Pat p_callv = {CALLV, 0, &addr_, nullptr};
const Pat p_label = {LABELV, 0, nullptr, nullptr};
const Pat p_argi = {ARGI + I4, 0, &reg_, nullptr};
const Pat p_addp = {ADDP + P4, 0, &reg_, &reg_};
const Pat p_retv = {RETV, 0, nullptr, nullptr};
const Pat p_indirb = {INDIRB, 0, &addr_, nullptr};
// The one pattern two operators deep. Its leaves are the destination address and, below the
// INDIRB, the source address; the INDIRB itself is covered by the same rule and has no rule of its
// own.
const Pat p_asgnb = {ASGNB, 0, &addr_, &p_indirb};
const Pat p_jump = {JUMPV, 0, &addr_, nullptr};
const Pat p_readp = {INDIRP + P4, 0, &vregp, nullptr};
const Pat p_writep = {ASGNP + P4, 0, &vregp, &reg_};
const Pat p_loadp = {LOADP + P4, 0, &reg_, nullptr};
const Pat p_stp = {ASGNP + P4, 0, &addr_, &reg_};

// Among rules of equal cost the earlier row wins, because a later one must be strictly cheaper to
// replace it. Row 0 is a placeholder, which leaves rule number 0 free to mean that no rule
// applies.
const Rule rules[] = {
    {0, nullptr, nullptr, nullptr, 0, PLAIN},
    /* 1 */ {REG, &p_readi, "reg: INDIRI4(VREGP)", "# read register\n", 0, READREG},
    /* 2 */ {STMT, &p_writei, "stmt: ASGNI4(VREGP,reg)", "# write register\n", 0, PLAIN},
    /* 3 */ {CON, &p_cnst, "con: CNSTI4", "%a", 0, PLAIN},
    /* 4 */ {REG, &con_, "reg: con", "mov %c,%0\n", 1, PLAIN},
    /* 5 */ {ADDR, &p_addrl, "addr: ADDRLP4", "%a(fp)", 0, PLAIN},
    /* 6 */ {ADDR, &p_addrg, "addr: ADDRGP4", "%a", 0, PLAIN},
    /* 7 */ {REG, &p_ldi, "reg: INDIRI4(addr)", "ld %c,%0\n", 1, PLAIN},
    /* 8 */ {REG, &p_ldp, "reg: INDIRP4(addr)", "ld %c,%0\n", 1, PLAIN},
    /* 9 */ {STMT, &p_sti, "stmt: ASGNI4(addr,reg)", "st %1,%0\n", 1, PLAIN},
    /* 10 */ {REG, &p_addc, "reg: ADDI4(reg,con)", "add %c,%0,%1\n", 1, PLAIN},
    /* 11 */ {REG, &p_add, "reg: ADDI4(reg,reg)", "?mov %c,%0\nadd %c,%1\n", 1, PLAIN},
    /* 12 */ {REG, &p_sub, "reg: SUBI4(reg,reg)", "sub %c,%0,%1\n", 1, PLAIN},
    /* 13 */ {REG, &p_loadi, "reg: LOADI4(reg)", "mov %c,%0\n", 0, MOVE},
    /* 14 */ {STMT, &reg_, "stmt: reg", "", 0, PLAIN},
    /* 15 */ {REG, &p_calli, "reg: CALLI4(addr)", "call %0\n", 1, PLAIN},
    /* 16 */ {STMT, &p_callv, "stmt: CALLV(addr)", "call %0\n", 1, PLAIN},
    /* 17 */ {STMT, &p_label, "stmt: LABELV", "%a:\n", 0, PLAIN},
    /* 18 */ {STMT, &p_argi, "stmt: ARGI4(reg)", "push %0\n", 1, PLAIN},
    /* 19 */ {ADDR, &p_addp, "addr: ADDP4(reg,reg)", "(%0+%1)", 0, PLAIN},
    /* 20 */ {STMT, &p_retv, "stmt: RETV", "ret F=%F A=%A B=%B C=%C b=%b c=%c %%%z\n", 0, PLAIN},
    /* 21 */ {STMT, &p_asgnb, "stmt: ASGNB(addr,INDIRB(addr))", "# asgnb\n", 0, PLAIN},
    /* 22 */ {STMT, &p_jump, "stmt: JUMPV(addr)", "jmp %0\n", 1, PLAIN},
    /* 23 */ {REG, &p_readp, "reg: INDIRP4(VREGP)", "# read register\n", 0, READREG},
    /* 24 */ {STMT, &p_writep, "stmt: ASGNP4(VREGP,reg)", "# write register\n", 0, PLAIN},
    /* 25 */ {REG, &p_loadp, "reg: LOADP4(reg)", "mov %c,%0\n", 0, MOVE},
    /* 26 */ {STMT, &p_stp, "stmt: ASGNP4(addr,reg)", "st %1,%0\n", 1, PLAIN},
};
// The number of the last rule, not the number of rows: 27 rows with the placeholder give 26, and
// loops over the rules run from 1 up to and including it.
const int NRULES = NELEMS(rules) - 1;

// The toy matcher's per-node record: costs first, then the chosen rules.
struct ToyMatch {
    // Indexed by nonterminal, with slot 0 unused. The value 0x7fff means that the node can't be
    // derived from that nonterminal.
    short cost[NNT + 1];
    short rule[NNT + 1];
};

// The node must have been labelled already; costof is the accessor that also copes with a null or
// unlabelled node.
ToyMatch *state(Node *p) {
    return (ToyMatch *)(void *)p->x.match;
}

// An absent node or record counts as 0x7fff. A sum containing it is never below the initial cost
// of an entry, so record then refuses the rule.
int costof(Node *p, int nt) {
    return p != nullptr && p->x.match != nullptr ? state(p)->cost[nt] : 0x7fff;
}

// Checks the shape and adds the costs of the leaves to *sum. A failed match can leave a partial
// sum behind, so the caller starts each rule from zero and drops the sum on failure.
bool matches(const Pat *pat, Node *p, long *sum) {
    if (pat->op == 0) {
        *sum += costof(p, pat->nt);
        // True even when the node has no derivation from pat->nt. The 0x7fff just added to the sum
        // is what keeps such a match from being recorded.
        return p != nullptr;
    }
    if (p == nullptr || p->op != pat->op)
        return false;
    if (pat->k0 != nullptr && !matches(pat->k0, p->kids[0], sum))
        return false;
    if (pat->k1 != nullptr && !matches(pat->k1, p->kids[1], sum))
        return false;
    return true;
}

// Keeps the cheapest rule for a nonterminal. The cost arrives as a long because two underivable
// kids add up to 65534, more than a short holds.
void record(ToyMatch *m, int nt, long c, int rule) {
    if (c < m->cost[nt]) {
        // The cast loses nothing, as c is below a value that already fits a short.
        m->cost[nt] = (short)c;
        m->rule[nt] = (short)rule;
    }
}

// Applies the chain rules until none of them lowers a cost. For CNSTI4, con costs 0 by rule 3, so
// rule 4 gives reg at 1 and rule 14 then gives stmt at 1.
void closechains(ToyMatch *m) {
    // Ends because each further round needs a cost to have dropped, and rule costs are not
    // negative, so going round a cycle of chain rules gains nothing.
    for (bool changed = true; changed;) {
        changed = false;
        for (int r = 1; r <= NRULES; r++)
            if (rules[r].pat->op == 0 && m->cost[rules[r].pat->nt] < 0x7fff) {
                long c = m->cost[rules[r].pat->nt] + rules[r].cost;
                if (c < m->cost[rules[r].lhs]) {
                    record(m, rules[r].lhs, c, r);
                    changed = true;
                }
            }
    }
}

// Labels bottom up: the kids are finished first, chain rules included, so that the patterns at
// this node can read final costs for their leaves. The record lives as long as the function arena.
void toylabel(Node *p) {
    ToyMatch *m = arena_new<ToyMatch>(ARENA_FUNC);
    // Each entry starts underivable, so the first real cost, however large below 0x7fff, is
    // accepted.
    for (int i = 0; i <= NNT; i++)
        m->cost[i] = 0x7fff;
    p->x.match = (MatchRecord *)(void *)m;
    if (p->kids[0] != nullptr)
        toylabel(p->kids[0]);
    if (p->kids[1] != nullptr)
        toylabel(p->kids[1]);
    for (int r = 1; r <= NRULES; r++) {
        const Rule &rule = rules[r];
        // Besides skipping other operators this skips the chain rules, whose pattern has op 0.
        // They have to wait until the node's direct matches are known.
        if (rule.pat->op != p->op)
            continue;
        long sum = 0;
        if (!matches(rule.pat, p, &sum))
            continue;
        if (rule.kind == READREG) {
            // For a read of a register variable or temporary, syms[RX] is the symbol being read.
            // Only a temporary that has a cached expression is considered for recomputing.
            Symbol *t = p->syms[RX];
            if (t != nullptr && t->temporary && t->u.t.cse != nullptr) {
                // Constants and plain addresses can be produced again at the point of use, so a
                // read of such a temporary need not tie up a register.
                int g = generic(t->u.t.cse->op);
                if (g == CNST || g == ADDRG || g == ADDRF || g == ADDRL) {
                    p->x.recompute = 1;
                    // The cached tree must have been labelled before this read. In the forests
                    // here the assignment to the temporary comes earlier, which ensures it.
                    ToyMatch *c = state(t->u.t.cse);
                    for (int nt = 1; nt <= NNT; nt++)
                        if (c->cost[nt] == 0) {
                            // Only derivations that cost nothing are taken over. For a temporary
                            // holding 5 that is con by rule 3, not reg, which costs 1. Adding it
                            // to a loaded y then costs 2 by rule 10 and 2 by rule 11, and the
                            // earlier rule 10 wins, giving the constant as an operand.
                            m->cost[nt] = 0;
                            m->rule[nt] = c->rule[nt];
                        }
                }
            }
        }
        if (rule.kind == MOVE) {
            // Set as soon as the pattern matches, whether or not the rule ends up as the cheapest.
            p->x.ismove = 1;
            sum += 1;
        }
        record(m, rule.lhs, sum + rule.cost, r);
    }
    closechains(m);
}

// The rule chosen for deriving the node from goal, or 0 if there is none or the node was never
// labelled. A goal outside 1 to 4 is reported as fatal.
int toyrule(MatchRecord *m, int goal) {
    if (goal < 1 || goal > NNT)
        report_fatal("_rule", "Bad goal nonterminal %d\n", goal);
    return m != nullptr ? ((ToyMatch *)(void *)m)->rule[goal] : 0;
}

// Stores the nodes under the pattern's leaves from left to right. For a chain rule that is p
// itself; for rule 21 they are p->kids[0] and p->kids[1]->kids[0].
void collect(const Pat *pat, Node *p, Node **kids, int *n) {
    if (pat->op == 0) {
        kids[(*n)++] = p;
        return;
    }
    if (pat->k0 != nullptr)
        collect(pat->k0, p->kids[0], kids, n);
    if (pat->k1 != nullptr)
        collect(pat->k1, p->kids[1], kids, n);
}

// The caller supplies an array with room for the leaves, at most two in this grammar. No
// terminator is written, so the count has to come from the kid nonterminals of the rule.
Node **toykids(Node *p, int rule, Node **kids) {
    int n = 0;
    collect(rules[rule].pat, p, kids, &n);
    return kids;
}

// The goals of each rule's leaves, ended by 0. Four places are enough for the two leaves of the
// widest pattern and the terminator.
short kidnts[NELEMS(rules)][4];
const short *kidntptrs[NELEMS(rules)];
const char *ruletexts[NELEMS(rules)];
// Writable on purpose: tests with the hand-made matcher replace single templates here, and maketoy
// puts the originals back before the next test.
const char *rulefmts[NELEMS(rules)];
// Nonzero for a rule that makes an instruction of its own, zero for one whose text becomes part of
// its parent's.
char ruleinsts[NELEMS(rules)];
// Indexed by nonterminal number, so the order must follow STMT, REG, CON, ADDR.
const char *const ntnames[] = {nullptr, "stmt", "reg", "con", "addr", nullptr};

// Must walk the pattern in the same order as collect: the goal at position i belongs to the node
// that toykids stores at position i.
void leafnts(const Pat *pat, short *out, int *n) {
    if (pat->op == 0) {
        out[(*n)++] = (short)pat->nt;
        return;
    }
    if (pat->k0 != nullptr)
        leafnts(pat->k0, out, n);
    if (pat->k1 != nullptr)
        leafnts(pat->k1, out, n);
}

// ---------------------------------------------------------------- toy target

Symbol *intreg[32];
// Stands for whichever of r0-r7 the allocator picks. Made by the first SetUp and kept for the rest
// of the process.
Symbol *intw;
std::vector<std::string> calls;  // what blkfetch, blkstore, blkloop, emit2 saw
void (*spillhook)(Node *p);

// Integers, unsigned values and pointers share one wildcard. Other types, floating point among
// them, get no register.
Symbol *toyrmap(int opk) {
    switch (optype(opk)) {
    case I: case U: case P:
        return intw;
    default:
        return nullptr;
    }
}

// A symbol that tryregvar declines gets a place in the frame. The operator-like code passed to
// toyrmap is built from the type's letter and its size shifted as in I4.
void toylocal(Symbol *p) {
    if (tryregvar(p, toyrmap(type_suffix_code(p->type) + (p->type->size << 10))))
        return;
    allocauto(p);
}

// Symbols are written under their own names, which lets the expected code be spelled with the
// names in the test.
void toynamesymbol(Symbol *p) {
    p->x.name = p->name;
}

// Formats into a string; text beyond 255 characters is cut off, which is ample for the short
// records made here.
std::string text(const char *fmt, ...) {
    char buf[256];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

// The block copy hooks write no code. They log their arguments in order, so a test can check the
// sequence of units, offsets and temporaries.
void toyfetch(int k, int off, int reg, int tmp) {
    calls.push_back(text("fetch %d %d r%d t%d", k, off, reg, tmp));
}

void toystore(int k, int off, int reg, int tmp) {
    calls.push_back(text("store %d %d r%d t%d", k, off, reg, tmp));
}

void toyloop(int dreg, int doff, int sreg, int soff, int size, int tmps[]) {
    calls.push_back(text("loop %d(r%d) %d(r%d) %d t%d t%d", doff, dreg, soff, sreg, size, tmps[0],
                         tmps[1]));
}

// Logs the operator and writes nothing, so a template that starts with # leaves no trace in the
// captured output.
void toyemit2(Node *p) {
    calls.push_back(text("emit2 %s", operator_name(p->op)));
}

// The argument's size is the value of the constant in syms[0], and each argument starts at a
// multiple of 4.
void toydoarg(Node *p) {
    allocarg(4, p->syms[0]->u.c.value.ival);
}

// Call results come back in r0.
void toytarget(Node *p) {
    // CALLV is left out because it has no result to place in a register.
    if (generic(p->op) == CALL && optype(p->op) != V)
        setresultreg(p, intreg[0]);
}

// Goes through a pointer so that a test can choose what is clobbered; with the default null hook
// calls destroy nothing.
void toyclobbers(Node *p) {
    if (spillhook != nullptr)
        (*spillhook)(p);
}

// Calls destroy r1-r3.
void callclobbers(Node *p) {
    // The bits of 0x0e are r1, r2 and r3. r0 is not in the mask because it carries the call's
    // result.
    if (generic(p->op) == CALL)
        spillregs(0x0e, IREG, p);
}

Target toyIR;

// Rebuilds the whole record and the rule tables from rules, so whatever a test changed in either
// is gone at the next SetUp.
void maketoy() {
    fixture::use_null_types();
    toyIR = nullIR;
    toyIR.namesymbol = toynamesymbol;
    toyIR.local = toylocal;
    toyIR.blockbeg = genblockbeg;
    toyIR.blockend = genblockend;
    toyIR.genforest = geninsts;
    toyIR.emitforest = emitinsts;
    // Spreads the rows over the parallel arrays that the generator reads, each indexed by rule
    // number.
    for (int r = 1; r <= NRULES; r++) {
        int n = 0;
        if (rules[r].pat->op == 0)
            kidnts[r][n++] = (short)rules[r].pat->nt;
        else
            leafnts(rules[r].pat, kidnts[r], &n);
        kidnts[r][n] = 0;
        kidntptrs[r] = kidnts[r];
        ruletexts[r] = rules[r].text;
        rulefmts[r] = rules[r].fmt;
        size_t len = strlen(rules[r].fmt);
        // The final newline tells an instruction from an operand: rule 7, ending in one, is an
        // instruction, while rule 5, "%a(fp)", and the empty template of rule 14 are not.
        ruleinsts[r] = len > 0 && rules[r].fmt[len - 1] == '\n';
    }
    kidntptrs[0] = kidnts[0];
    // Members not named here take their defaults, so a filter such as targetops or a generated
    // table such as _goals that one test installs does not carry over to the next.
    toyIR.x = GenHooks{
        .max_unaligned_load = 4,
        .rmap = toyrmap,
        .blkfetch = toyfetch,
        .blkstore = toystore,
        .blkloop = toyloop,
        ._label = toylabel,
        ._hasterminal = nullptr,
        ._rule = toyrule,
        ._kidnonterms = kidntptrs,
        ._kids = toykids,
        ._ruletext = ruletexts,
        ._rulefmt = rulefmts,
        ._ruleinst = ruleinsts,
        ._nontermnames = ntnames,
        .emit2 = toyemit2,
        .doarg = toydoarg,
        .targetnode = toytarget,
        .spillclobbers = toyclobbers,
    };
}

// ------------------------------------------------------------- the fixture

class Gen : public testing::Test {
protected:
    // The record in force before the test, put back by TearDown because other suites in the
    // process use it too.
    Target *saved;

    void SetUp() override {
        // Read before maketoy, which may itself set IR when it makes the basic types for the first
        // time.
        saved = IR;
        maketoy();
        IR = &toyIR;
        if (intw == nullptr) {
            // Static because the wildcard keeps a pointer to this array rather than a copy. The
            // places from 8 up stay null: there are no such registers.
            static Symbol *vector[32];
            for (int i = 0; i < 8; i++)
                vector[i] = intreg[i] = newregister("r%d", i, 1, IREG);
            intw = newwildcard(vector);
        }
        // The registers outlive each test, but the nodes and symbols they point to were in the
        // function arena that TearDown freed, so the old links must go.
        for (int i = 0; i < 8; i++) {
            intreg[i]->x.lastuser = nullptr;
            intreg[i]->x.regnode->vbl = nullptr;
        }
        // All 32 bits start free although only eight registers exist; the wildcard's entries and
        // the two masks below limit what can be picked. A test that leaks no register ends with
        // ~0u again.
        freeregs[IREG] = freeregs[FPREG] = ~0u;
        usedregs[IREG] = usedregs[FPREG] = 0;
        // r0-r3 for values. Tests that want spills narrow this mask, for example to 0x03 for just
        // r0 and r1.
        tempregs[IREG] = 0x0f;
        tempregs[FPREG] = 0;
        // r4-r7 for register variables, kept apart from the temporaries so that the two never
        // compete.
        varregs[IREG] = 0xf0;
        varregs[FPREG] = 0;
        localoffset = maxlocaloffset = argspace = maxargspace = framesize = 0;
        salign = dalign = 4;
        gentrace = 0;
        // Restarts the numbering of temporaries, so a test does not depend on how many were made
        // before it.
        temp_counter = 0;
        spillhook = nullptr;
        calls.clear();
    }

    void TearDown() override {
        gentrace = 0;
        IR = saved;
        // Frees the nodes, symbols and match records of the test in one go; nothing made by the
        // helpers below may be kept beyond it.
        arena_free_all(ARENA_FUNC);
    }

    // Makes a bare symbol that is in no symbol table. Setting x.name as well lets it be emitted as
    // it is, with no pass through local or namesymbol; allocauto and tryregvar overwrite that
    // name.
    static Symbol *local(const char *name, int sclass = AUTO, Type *ty = nullptr) {
        Symbol *p = arena_new<Symbol>(ARENA_FUNC);
        p->name = p->x.name = intern_c_string(name);
        p->sclass = sclass;
        p->type = ty != nullptr ? ty : inttype;
        p->scope = LOCAL;
        return p;
    }

    // Constants of equal value share one symbol, which other tests may have named already, so the
    // output name is filled in only when it is missing.
    static Symbol *constant(int n) {
        Symbol *c = int_constant_symbol(n);
        if (c->x.name == nullptr)
            c->x.name = c->name;
        return c;
    }

    static Node *node(int op, Node *l = nullptr, Node *r = nullptr, Symbol *s = nullptr) {
        return make_node(op, l, r, s);
    }

    static Node *addrl(Symbol *p) {
        return node(ADDRLP + P4, nullptr, nullptr, p);
    }

    // Also serves for register variables and temporaries: the same tree is built, and the
    // generator turns the access into a register read.
    static Node *load(Symbol *p) {
        return node(INDIRI + I4, addrl(p));
    }

    static Node *store(Symbol *p, Node *value) {
        return node(ASGNI + I4, addrl(p), value);
    }

    // Chains the roots through link in the order given. The tail pointer starts at first itself,
    // so an empty list needs no special case and gives null.
    static Node *forest(std::initializer_list<Node *> roots) {
        Node *first = nullptr, **tail = &first;
        for (Node *p : roots) {
            *tail = p;
            tail = &p->link;
        }
        return first;
    }

    // Generates and emits a forest, returning what it wrote.
    static std::string compile(Node *f, Node **list = nullptr) {
        // Runs outside the capture, so only the text of the emission pass is returned. Traces go
        // to standard error and have to be captured by the test.
        Node *insts = geninsts(f);
        if (list != nullptr)
            *list = insts;
        return written([&] { emitinsts(insts); });
    }
};

// The template and forest tests run once with each matcher.
class GenForest : public Gen, public testing::WithParamInterface<bool> {
protected:
    // Must follow Gen::SetUp, which overwrites the whole record. Only the matcher's entries are
    // replaced: registers, hooks and layout stay the same, so both runs have to give identical
    // code.
    void SetUp() override {
        Gen::SetUp();
        if (GetParam()) {
            toyIR.x._label = gentoy::_label;
            toyIR.x._rule = gentoy::_rule;
            toyIR.x._kidnonterms = gentoy::_kidnonterms;
            toyIR.x._kids = gentoy::_kids;
            toyIR.x._ruletext = gentoy::_ruletext;
            toyIR.x._rulefmt = gentoy::_rulefmt;
            toyIR.x._ruleinst = gentoy::_ruleinst;
            toyIR.x._nontermnames = gentoy::_nontermnames;
            toyIR.x._goals = gentoy::_goals;
            toyIR.x._kidways = gentoy::_kidways;
        }
    }
};

// Testing::Bool supplies false and then true, false being the matcher written by hand.
INSTANTIATE_TEST_SUITE_P(Matchers, GenForest, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "Generated" : "Hand");
                         });

// The tests pass STMT and REG as goals to either matcher, so the generated numbering has to agree.
// Checked at compile time, a change to only one of the grammars fails early when it shifts these
// numbers.
static_assert((int)gentoy::_stmt_NT == STMT && (int)gentoy::_reg_NT == REG &&
                  (int)gentoy::_con_NT == CON && (int)gentoy::_addr_NT == ADDR &&
                  gentoy::_nrules == NRULES,
              "the generated toy grammar numbers as the hand-written one");

// The low 32 bits of an address in hexadecimal, the form in which the traces and the message about
// corrupt nodes print a node.
std::string id(const void *p) {
    return text("%x", (unsigned)(uintptr_t)p);
}

// ------------------------------------------------------- registers and masks

TEST_F(Gen, NewRegisterFormatsItsNameAndShiftsItsMask) {
    Symbol *r = newregister("r%d", 5, 1, IREG);
    EXPECT_STREQ(r->name, "r5");
    EXPECT_EQ(r->x.name, r->name);
    EXPECT_EQ(r->sclass, 0);
    EXPECT_EQ(r->x.regnode->number, 5);
    EXPECT_EQ(r->x.regnode->set, IREG);
    // The mask argument is shifted by the register number: 1 << 5 = 0x20 here, and 3 << 2 = 0x0c
    // for the pair further down.
    EXPECT_EQ(r->x.regnode->mask, 0x20u);
    EXPECT_EQ(r->x.regnode->vbl, nullptr);
    EXPECT_EQ(r->x.wildcard, nullptr);
    // The name is a printf format: %%d leaves a literal %d for later use and the second %d takes
    // the number, giving "%d2".
    Symbol *pair = newregister("%%d%d", 2, 3, FPREG);
    EXPECT_STREQ(pair->x.name, "%d2");
    EXPECT_EQ(pair->x.regnode->mask, 0x0cu);
    EXPECT_EQ(pair->x.regnode->set, FPREG);
    Symbol *regs[32] = {};
    Symbol *w = newwildcard(regs);
    EXPECT_STREQ(w->name, "wildcard");
    EXPECT_EQ(w->x.name, w->name);
    EXPECT_EQ(w->x.wildcard, regs);
}

TEST_F(Gen, TakeAndReleaseFixedRegisters) {
    EXPECT_EQ(takefixedreg(intreg[5]), intreg[5]);
    EXPECT_EQ(freeregs[IREG], ~0x20u);
    EXPECT_EQ(usedregs[IREG], 0x20u);
    // Taking a register that is busy fails with null and changes nothing; it does not evict the
    // holder.
    EXPECT_EQ(takefixedreg(intreg[5]), nullptr);
    releasereg(intreg[5]);
    EXPECT_EQ(freeregs[IREG], ~0u);
    EXPECT_EQ(usedregs[IREG], 0x20u);  // used registers stay recorded
}

TEST_F(Gen, FindFreeRegisterTakesTheHighestAllowed) {
    // The mask array is indexed by register set, IREG first and FPREG second. 0x0f admits r0-r3.
    unsigned temps[2] = {0x0f, 0};
    EXPECT_EQ(findfreereg(intw, temps), intreg[3]);
    EXPECT_EQ(findfreereg(intw, temps), intreg[2]);
    unsigned low[2] = {0x01, 0};
    EXPECT_EQ(findfreereg(intw, low), intreg[0]);
    // r0 is the only register admitted and was just taken, so the search fails although r1 is
    // still free.
    EXPECT_EQ(findfreereg(intw, low), nullptr);
    // A fixed register ignores the mask.
    EXPECT_EQ(findfreereg(intreg[6], low), intreg[6]);
    EXPECT_EQ(findfreereg(intreg[6], low), nullptr);
}

TEST_F(Gen, RegisterPairIsFreeOnlyWhenBothHalvesAre) {
    static Symbol *pairs[32];
    // The mask 3 covers two neighbours: p2 stands for r2 and r3, and p0 for r0 and r1.
    pairs[2] = newregister("p%d", 2, 3, IREG);
    pairs[0] = newregister("p%d", 0, 3, IREG);
    Symbol *w = newwildcard(pairs);
    unsigned all[2] = {~0u, ~0u};
    freeregs[IREG] &= ~0x08u;  // r3 busy: pair 2 is not free
    EXPECT_EQ(findfreereg(w, all), pairs[0]);
    // r3 taken by hand is 0x08 and pair 0 is 0x03, together 0x0b.
    EXPECT_EQ(freeregs[IREG], ~0x0bu);
    EXPECT_EQ(findfreereg(w, all), nullptr);
}

TEST_F(Gen, FindFreeRegisterInMixedAndEmptyShapes) {
    // Registers of mask 0 (a register stack) are always free: the highest
    // one is found each time.
    static Symbol *stack[32];
    for (int i = 0; i < 4; i++)
        stack[i] = newregister("s%d", i, 0, FPREG);
    Symbol *ws = newwildcard(stack);
    unsigned none[2] = {0, 0};
    // A mask of 0 has no bit that could be busy or excluded, so neither the empty set of allowed
    // registers nor the first call prevents a second success.
    EXPECT_EQ(findfreereg(ws, none), stack[3]);
    EXPECT_EQ(findfreereg(ws, none), stack[3]);
    // A single and a pair in one wildcard: the pair at 4 needs r4 and r5.
    static Symbol *mixed[32];
    mixed[1] = newregister("m%d", 1, 1, IREG);
    mixed[4] = newregister("m%d", 4, 3, IREG);
    Symbol *wm = newwildcard(mixed);
    // Excluding r5 alone rules out the pair at 4, since each bit of its mask 0x30 must be allowed;
    // the search goes on down to the single m1.
    unsigned no5[2] = {~0x20u, 0};
    EXPECT_EQ(findfreereg(wm, no5), mixed[1]);
    EXPECT_EQ(findfreereg(wm, no5), nullptr);
    releasereg(mixed[1]);
    unsigned all[2] = {~0u, ~0u};
    EXPECT_EQ(findfreereg(wm, all), mixed[4]);
    EXPECT_EQ(freeregs[IREG], ~0x30u);
    // A register whose number is not its place in the wildcard.
    static Symbol *moved[32];
    moved[0] = newregister("v%d", 3, 1, IREG);
    moved[2] = newregister("v%d", 2, 1, IREG);
    Symbol *wv = newwildcard(moved);
    // The mask goes by register number, not by place: v3 sits at index 0 of the wildcard but has
    // the mask 0x08.
    unsigned only3[2] = {0x08u, 0};
    EXPECT_EQ(findfreereg(wv, only3), moved[0]);
    EXPECT_EQ(findfreereg(wv, only3), nullptr);
}

// ------------------------------------------------- register variables, frames

TEST_F(Gen, TryRegvar) {
    Type *st = arena_new<Type>(ARENA_FUNC);
    st->op = STRUCT;
    st->size = 8;
    st->align = 4;
    Symbol *s = local("s", REGISTER, st);
    // A structure can't live in a register even when declared register. The symbol is turned back
    // to AUTO so that the caller gives it a place in the frame.
    EXPECT_EQ(tryregvar(s, intw), 0);
    EXPECT_EQ(s->sclass, AUTO);

    // The qualifier must not hide the int beneath it: a const variable is accepted like a plain
    // one.
    Symbol *c = local("c", REGISTER, qualify_type(CONST, inttype));
    EXPECT_EQ(tryregvar(c, intw), 1);
    EXPECT_EQ(c->sclass, REGISTER);
    EXPECT_STREQ(c->x.name, "r7");  // the highest of varregs
    EXPECT_EQ(c->x.regnode, intreg[7]->x.regnode);
    EXPECT_EQ(intreg[7]->x.regnode->vbl, c);
    EXPECT_EQ(usedregs[IREG], 0x80u);

    // A temporary is accepted without a real register. It has the placeholder name "?" and no
    // regnode until the allocator assigns one while generating code.
    Symbol *t = new_temporary(REGISTER, inttype);
    EXPECT_EQ(tryregvar(t, intw), 1);
    EXPECT_STREQ(t->x.name, "?");
    EXPECT_EQ(t->x.regnode, nullptr);

    Symbol *a = local("a", AUTO);
    EXPECT_EQ(tryregvar(a, intw), 0);
    EXPECT_EQ(a->sclass, AUTO);
    EXPECT_STREQ(a->x.name, "a");

    // r4-r6 taken: no register is left for variables.
    for (int i = 4; i < 7; i++)
        takefixedreg(intreg[i]);
    // r7 still belongs to c, so with r4-r6 taken the whole of varregs is busy and the variable
    // falls back to the frame.
    Symbol *d = local("d", REGISTER);
    EXPECT_EQ(tryregvar(d, intw), 0);
    EXPECT_EQ(d->sclass, AUTO);
}

// --------------------------------------------------------------- refusals

const Refusal toyrefusals[] = {
    {.option = "-wants_dag=", .flag = 0, .reason = "no shared nodes"},
    {.option = "-intmetric=", .sizes = SIZES(2) | SIZES(4), .reason = "int of 2 or 4 bytes"},
    {.option = "-intmetric=", .align = 2, .reason = "int aligned to 2 at most"},
    {.option = "-floatmetric=", .inmemory = true, .reason = "float constants in memory"},
    {.option = "-left_to_right=", .flag = 1, .reason = "left to right"},
    {},
};

TEST_F(Gen, RefusedFlagsAreReportedOnceAndTakeTheRowsValue) {
    int errors = errcnt;
    // The two flags disagree with their rows, while the metrics satisfy theirs: int has size 4
    // aligned to 2, and float has 1 in the field that puts constants in memory.
    toyIR.wants_dag = 1;
    toyIR.left_to_right = 0;
    toyIR.intmetric = {4, 2, 0};
    toyIR.floatmetric = {4, 4, 1};
    char a0[] = "ansic", a1[] = "-wants_dag=0", a2[] = "-wants_dag=1", a3[] = "x.c";
    char *argv[] = {a0, a1, a2, a3, nullptr};
    testing::internal::CaptureStderr();
    refuseoptions(4, argv, toyrefusals);
    std::string err = testing::internal::GetCapturedStderr();
    // Of the two -wants_dag options the message quotes the last, the one in effect. For
    // left_to_right no option was given, so the row's own prefix is printed.
    size_t dag = err.find("invalid option `-wants_dag=1': no shared nodes\n");
    size_t order = err.find("invalid option `-left_to_right=': left to right\n");
    EXPECT_NE(dag, std::string::npos);
    EXPECT_NE(order, std::string::npos);
    // Reports come in the order of the rows, not of the arguments.
    EXPECT_LT(dag, order);
    EXPECT_EQ(err.find("metric"), std::string::npos);
    EXPECT_EQ(toyIR.wants_dag, 0u);
    EXPECT_EQ(toyIR.left_to_right, 1u);
    EXPECT_EQ(errcnt, errors + 2);
    // The errors are the expected ones, so the count is put back for the tests that follow. The
    // next call shows that a null table refuses nothing.
    errcnt = errors;
    refuseoptions(4, argv, nullptr);
    EXPECT_EQ(errcnt, errors);
}

TEST_F(Gen, RefusedMetricsEndTheCompilationAfterEveryReport) {
    char a0[] = "ansic", a1[] = "-intmetric=8,8,0", a2[] = "-floatmetric=4,4,0";
    char *argv[] = {a0, a1, a2, nullptr};
    // An int of size 8 aligned to 8 breaks both int rows and the float breaks the memory row. A
    // wrong metric can't be replaced as a flag can, so the program ends with status 1.
    toyIR.intmetric = {8, 8, 0};
    toyIR.floatmetric = {4, 4, 0};
    // Runs in a child process, so neither the exit nor the error count reaches the other tests.
    // The .* leaves room for a report between the two named ones.
    EXPECT_EXIT(refuseoptions(3, argv, toyrefusals), testing::ExitedWithCode(1),
                "invalid option `-intmetric=8,8,0': int of 2 or 4 bytes\n"
                ".*invalid option `-floatmetric=4,4,0': float constants in memory\n");
}

TEST_F(Gen, AllocautoAlignsEachLocalAtItsLowEnd) {
    Symbol *c = local("c", AUTO, chartype);
    Symbol *i = local("i", AUTO, inttype);
    allocauto(c);
    // Locals grow downward: the char takes byte -1. The int then needs 1+4 = 5 bytes, rounded up
    // to 8, which puts its low end at -8.
    EXPECT_EQ(c->x.offset, -1);
    EXPECT_STREQ(c->x.name, "-1");
    allocauto(i);
    EXPECT_EQ(localoffset, 8);
    EXPECT_EQ(i->x.offset, -8);
    EXPECT_STREQ(i->x.name, "-8");
}

TEST_F(Gen, AllocautoReportsAFrameBeyondTheLargestInt) {
    int errors = errcnt;
    // Leaves room for two more bytes below the largest int, so that a 4-byte local would overflow
    // the offset.
    localoffset = 2147483647 - 2;
    testing::internal::CaptureStderr();
    allocauto(local("i"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("size of local variables exceeds 2147483647 bytes\n"), std::string::npos);
    EXPECT_EQ(errcnt, errors + 1);
    errcnt = errors;
}

TEST_F(Gen, AllocargRoundsToTheAlignment) {
    // The first argument is the alignment and the second the size; the result is the offset. Space
    // goes from 0 to 4, then 12, is rounded to 16 for the 8-aligned byte and reaches 17, and the
    // last two bytes end at 19.
    EXPECT_EQ(allocarg(4, 4), 0);
    EXPECT_EQ(allocarg(4, 8), 4);
    EXPECT_EQ(argspace, 12);
    EXPECT_EQ(allocarg(8, 1), 16);
    EXPECT_EQ(allocarg(1, 2), 17);
    EXPECT_EQ(argspace, 19);
}

TEST_F(Gen, BlocksRestoreOffsetAndFreeRegisters) {
    // Each mark must stay alive until its own block ends, and blocks end in reverse order of their
    // beginning.
    FrameMark outer, inner;
    localoffset = 4;
    genblockbeg(&outer);
    localoffset = 12;
    freeregs[IREG] = 0x0f;
    genblockbeg(&inner);
    localoffset = 20;
    freeregs[IREG] = 0x01;
    genblockend(&inner);
    // The inner block's 8 bytes are given back, so a following sibling block can use the same part
    // of the frame.
    EXPECT_EQ(localoffset, 12);
    EXPECT_EQ(freeregs[IREG], 0x0fu);
    genblockend(&outer);
    EXPECT_EQ(localoffset, 4);
    // The maximum is not restored: the frame must be large enough for the deepest block, here 20
    // bytes.
    EXPECT_EQ(maxlocaloffset, 20);
    EXPECT_EQ(freeregs[IREG], ~0u);
}

TEST_F(Gen, GenoptionsReadsTheTraceOption) {
    // "-dd" shares a prefix with the option but must not switch the trace on; only an exact "-d"
    // does.
    char d[] = "-d", b[] = "-b", dd[] = "-dd";
    char *none[] = {program_name, b, dd, nullptr};
    genoptions(3, none);
    EXPECT_EQ(gentrace, 0);
    char *some[] = {program_name, b, d, nullptr};
    genoptions(3, some);
    EXPECT_EQ(gentrace, 1);
}

// ------------------------------------------------------------- block copies

TEST_F(Gen, CopyBlockUnits) {
    // Two temporaries allow two units to be fetched before they are stored, which the sizes from 8
    // up show.
    int tmps[] = {1, 2};
    struct Case {
        int size;
        std::vector<std::string> expected;
    } cases[] = {
        {0, {}},
        {1, {"fetch 1 8 r6 t1", "store 1 4 r5 t1"}},
        {3, {"fetch 2 8 r6 t1", "store 2 4 r5 t1", "fetch 1 10 r6 t1", "store 1 6 r5 t1"}},
        {7, {"fetch 4 8 r6 t1", "store 4 4 r5 t1", "fetch 2 12 r6 t1", "store 2 8 r5 t1",
             "fetch 1 14 r6 t1", "store 1 10 r5 t1"}},
        {8, {"fetch 4 8 r6 t1", "fetch 4 12 r6 t2", "store 4 4 r5 t1", "store 4 8 r5 t2"}},
        {13, {"fetch 4 8 r6 t1", "fetch 4 12 r6 t2", "store 4 4 r5 t1", "store 4 8 r5 t2",
              "fetch 4 16 r6 t1", "store 4 12 r5 t1", "fetch 1 20 r6 t1", "store 1 16 r5 t1"}},
        {16, {"fetch 4 8 r6 t1", "fetch 4 12 r6 t2", "store 4 4 r5 t1", "store 4 8 r5 t2",
              "fetch 4 16 r6 t1", "fetch 4 20 r6 t2", "store 4 12 r5 t1", "store 4 16 r5 t2"}},
        {17, {"loop 4(r5) 8(r6) 17 t1 t2"}},
    };
    for (const Case &c : cases) {
        calls.clear();
        // Copies to offset 4 from r5 out of offset 8 from r6. Thirteen bytes go as a pair of
        // 4-byte units, a single 4 and a 1; 16 is the largest size unrolled, and 17 is handed to
        // blkloop whole.
        copyblock(5, 4, 6, 8, c.size, tmps);
        EXPECT_EQ(calls, c.expected) << "size " << c.size;
    }
}

TEST_F(Gen, CopyUnrolledNarrowsUnalignedUnits) {
    int tmps[] = {1, 2};
    // The destination is aligned to 2 only, and a unit of 4 exceeds what may be accessed
    // unaligned, so 8 bytes go as four units of 2 in two groups of two.
    toyIR.x.max_unaligned_load = 2;
    dalign = 2;
    copyunrolled(4, 5, 0, 6, 0, 8, tmps);
    std::vector<std::string> expected = {
        "fetch 2 0 r6 t1", "fetch 2 2 r6 t2", "store 2 0 r5 t1", "store 2 2 r5 t2",
        "fetch 2 4 r6 t1", "fetch 2 6 r6 t2", "store 2 4 r5 t1", "store 2 6 r5 t2",
    };
    EXPECT_EQ(calls, expected);
    // Aligned copies keep their unit.
    calls.clear();
    dalign = 4;
    copyunrolled(4, 5, 0, 6, 0, 4, tmps);
    EXPECT_EQ(calls, std::vector<std::string>({"fetch 4 0 r6 t1", "store 4 0 r5 t1"}));
    // A unit no larger than max_unaligned_load is never narrowed.
    calls.clear();
    // The source is now aligned to 1, yet a unit of 2 is within max_unaligned_load and stays.
    salign = 1;
    copyunrolled(2, 5, 0, 6, 0, 2, tmps);
    EXPECT_EQ(calls, std::vector<std::string>({"fetch 2 0 r6 t1", "store 2 0 r5 t1"}));
}

// ---------------------------------------------------------------- targeting

TEST_F(Gen, TargetKidToItsOwnRegisterInsertsNoCopy) {
    Node *k = load(local("a"));
    Node *p = node(NEGI + I4, k);
    k->syms[RX] = intreg[1];
    targetkid(p, 0, intreg[1]);
    EXPECT_EQ(p->kids[0], k);
    EXPECT_EQ(k->syms[RX], intreg[1]);
    // A kid bound to a wildcard simply takes the register.
    k->syms[RX] = intw;
    targetkid(p, 0, intreg[2]);
    EXPECT_EQ(p->kids[0], k);
    EXPECT_EQ(k->syms[RX], intreg[2]);
}

TEST_F(Gen, TargetKidToAnotherFixedRegisterInsertsALoad) {
    Symbol *c = constant(3);
    Node *k = node(CNSTI + I4, nullptr, nullptr, c);
    Node *p = node(NEGI + I4, k);
    k->syms[RX] = intreg[1];
    // The temporary caches k, which lets the test see that the cache follows the value into the
    // inserted copy.
    Symbol *t = new_temporary(REGISTER, inttype);
    t->u.t.cse = k;
    targetkid(p, 0, t);
    Node *q = p->kids[0];
    ASSERT_NE(q, k);
    // The copy takes its type and size from the kid: CNSTI4 gives LOADI4. It also carries the
    // kid's symbols, apart from the register it writes.
    EXPECT_EQ(q->op, LOADI + I4);
    EXPECT_EQ(q->kids[0], k);
    EXPECT_EQ(q->syms[0], c);
    EXPECT_EQ(q->syms[RX], t);
    // Both links are updated, since kids describes the tree and x.kids the operands that the
    // allocator goes through.
    EXPECT_EQ(p->x.kids[0], q);
    EXPECT_EQ(q->x.kids[0], k);
    EXPECT_EQ(k->syms[RX], intreg[1]);
    // Later readers of the temporary must find the node whose result is in its register, which is
    // now the copy and not k.
    EXPECT_EQ(t->u.t.cse, q);
    EXPECT_EQ(q->count, 1);
    EXPECT_EQ(k->count, 1);
    // Even a free fixed register gets its copy.
    Node *k2 = load(local("b"));
    Node *p2 = node(NEGI + I4, k2);
    k2->syms[RX] = intreg[1];
    targetkid(p2, 0, intreg[2]);
    EXPECT_EQ(p2->kids[0]->op, LOADI + I4);
    EXPECT_EQ(p2->kids[0]->syms[RX], intreg[2]);
}

TEST_F(Gen, TargetKidTrace) {
    Node *k = load(local("a"));
    Node *p = node(NEGI + I4, k);
    k->syms[RX] = intw;
    gentrace = 1;
    testing::internal::CaptureStderr();
    targetkid(p, 0, intreg[2]);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "(targeting " + id(p) + "->x.kids[0]=" + id(k) + " to r2)\n");
}

TEST_F(Gen, RegnumberAndInlineAssembly) {
    Node *p = load(local("a"));
    p->syms[RX] = intreg[6];
    EXPECT_EQ(regnumber(p), 6);
    // Inline assembly is written literally: %c would be an escape in a template but comes out
    // unchanged here.
    Symbol *s = local("nop ; %c");
    Node *a = node(CVC + V, nullptr, nullptr, s);
    EXPECT_EQ(written([&] { emitiasm(a); }), "nop ; %c");
}

// ------------------------------------------------------------ templates

TEST_P(GenForest, TemplateEscapes) {
    // The capital escapes add the frame size to a symbol's number: -8+16 = 8 for %A and 12+16 = 28
    // for %B, while "r5" counts as 0 and leaves 16 for %C. A doubled % gives one, and an unknown
    // escape such as %z gives its letter.
    Node *p = node(RETV, nullptr, nullptr, local("-8"));
    p->syms[1] = local("12");
    p->syms[RX] = local("r5");
    framesize = 16;
    (*IR->x._label)(p);
    EXPECT_EQ(written([&] { emittemplate(p, STMT); }), "ret F=16 A=8 B=28 C=16 b=12 c=r5 %z\n");
}

// The hand-made record's templates can be changed between expansions; each
// expansion follows the template as it stands.
TEST_F(Gen, TemplatesAreExpandedAsTheyStand) {
    // A % at the very end is dropped, and one before a space or newline yields just that
    // character, so "% %\n%" comes out as a space and a newline.
    struct {
        const char *fmt;
        std::string expected;
    } cases[] = {
        {"ret F=%F\n", "ret F=16\n"},
        {"ret c=%c\n", "ret c=r5\n"},
        {"%b%%%c%F", "12%r516"},
        {"ends in a lone %", "ends in a lone "},
        {"% %\n%", " \n"},
        {"", ""},
    };
    Node *p = node(RETV, nullptr, nullptr, local("-8"));
    p->syms[1] = local("12");
    p->syms[RX] = local("r5");
    framesize = 16;
    (*IR->x._label)(p);
    for (const auto &c : cases) {
        rulefmts[20] = c.fmt;
        EXPECT_EQ(written([&] { emittemplate(p, STMT); }), c.expected) << c.fmt;
    }
}

// Long literal text comes out whole, around escapes and across the first
// line that a two-address template may skip.
TEST_F(Gen, LongTemplateTextIsWrittenWhole) {
    // Lengths well beyond any template in the grammar, with an escape between the two runs.
    std::string x(300, 'x'), y(200, 'y');
    std::string ret = x + "%F" + y + "\n";
    rulefmts[20] = ret.c_str();
    Node *p = node(RETV);
    framesize = 16;
    (*IR->x._label)(p);
    EXPECT_EQ(written([&] { emittemplate(p, STMT); }), x + "16" + y + "\n");

    // The first line is skipped whole because the result shares r3 with operand 0. It contains an
    // escaped newline, so the skip has to end at the newline character itself.
    std::string add = "?" + x + " %c,%0" + y + "%\nadd %c,%1 " + x + "\n";
    // The table keeps only a pointer, so the string must live until the code is written.
    rulefmts[11] = add.c_str();
    Node *f = forest({store(local("x"), node(ADDI + I4, load(local("a")), load(local("b"))))});
    EXPECT_EQ(compile(f), "ld r3,a(fp)\nld r2,b(fp)\nadd r3,r2 " + x + "\nst r3,x(fp)\n");
}

// A kid escape that ends a template expands the kid in its place.
TEST_F(Gen, TemplateEndingInAKid) {
    rulefmts[22] = "jmp %0";
    rulefmts[5] = "fp+%a";
    Node *p = node(JUMPV, addrl(local("L")));
    (*IR->x._label)(p);
    EXPECT_EQ(written([&] { emittemplate(p, STMT); }), "jmp fp+L");
}

TEST_P(GenForest, WrittenInstructionPrintsItsRegister) {
    Node *p = load(local("a"));
    p->syms[RX] = intreg[2];
    (*IR->x._label)(p);
    // The first call writes the instruction. Once written is set, the same node inside a parent's
    // template stands for its result and prints as r2.
    EXPECT_EQ(written([&] {
                  emittemplate(p, REG);
                  p->x.written = 1;
                  emittemplate(p, REG);
              }),
              "ld r2,a(fp)\nr2");
}

TEST_P(GenForest, HashTemplateGoesToEmit2) {
    Node *p = node(ASGNB, addrl(local("d")), node(INDIRB, addrl(local("s"))));
    (*IR->x._label)(p);
    EXPECT_EQ(written([&] { emittemplate(p, STMT); }), "");
    // Only the hook hears of the node; the rest of the template after # is not printed.
    EXPECT_EQ(calls, std::vector<std::string>({"emit2 ASGNB"}));
}

TEST_P(GenForest, NodeWithoutRuleIsCorrupt) {
    // MULF8 is in no rule, so its label finds nothing and ruleof has to stop with the corrupt node
    // message.
    Node *p = node(MULF + (8 << 10));
    (*IR->x._label)(p);
    EXPECT_DEATH(ruleof(p, REG), "\\(" + id(p) + "->op=MULF8 at .* is corrupt\\.\\)");
}

// ------------------------------------------------------------- whole forests

TEST_P(GenForest, TwoAddressResultSharesItsFirstOperand) {
    Node *f = forest({store(local("x"), node(ADDI + I4, load(local("a")), load(local("b"))))});
    // Both operands are released before the sum gets a register, so it takes r3 again. Result and
    // first operand then agree and the mov of the ? template is skipped.
    EXPECT_EQ(compile(f), "ld r3,a(fp)\nld r2,b(fp)\nadd r3,r2\nst r3,x(fp)\n");
    EXPECT_EQ(freeregs[IREG], ~0u);
    EXPECT_EQ(usedregs[IREG], 0x0cu);
}

TEST_P(GenForest, TemporaryOfAConstantIsRecomputed) {
    Symbol *t = new_temporary(REGISTER, inttype);
    toylocal(t);
    Node *c = node(CNSTI + I4, nullptr, nullptr, constant(5));
    // What makes a read recomputable: toylabel finds a constant cached here and lets each read
    // match as con.
    t->u.t.cse = c;
    Node *f = forest({store(t, c), store(local("x"), node(ADDI + I4, load(local("y")), load(t)))});
    gentrace = 1;
    testing::internal::CaptureStderr();
    std::string out = compile(f);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "ld r3,y(fp)\nadd r3,r3,5\nst r3,x(fp)\n");
    // Only the computation counts as a use; every read recomputes.
    size_t using1 = err.find("(using 1)\n");
    ASSERT_NE(using1, std::string::npos) << err;
    EXPECT_EQ(err.find("(using", using1 + 1), std::string::npos) << err;
    EXPECT_NE(err.find("(clobbering 1)\n", using1), std::string::npos) << err;
    // The constant never becomes an instruction, and the assignment to the temporary shows up only
    // as a call of emit2.
    EXPECT_EQ(c->x.inst, 0);
    EXPECT_EQ(calls, std::vector<std::string>({"emit2 ASGNI4"}));
}

TEST_P(GenForest, SecondOperandOfTwoAddressKeepsItsRegister) {
    Symbol *t = new_temporary(REGISTER, inttype);
    toylocal(t);
    Node *v = load(local("a"));
    t->u.t.cse = v;
    Node *f = forest({store(t, v), store(local("x"), node(ADDI + I4, load(t), load(t)))});
    // The sum can't take r3, because its mov and add would then destroy the second operand before
    // it is read. It gets r2 and the mov is needed.
    EXPECT_EQ(compile(f), "ld r3,a(fp)\nmov r2,r3\nadd r2,r3\nst r2,x(fp)\n");
    // The assignment and the two reads count as one use each.
    EXPECT_EQ(t->x.nuses, 3);
    EXPECT_EQ(freeregs[IREG], ~0u);
}

TEST_P(GenForest, SpillsTheValueReadFarthestAhead) {
    // Only r0 and r1 are left for three live values. a is read last of all, by the outer
    // subtraction, so it is the one stored when c needs a register.
    tempregs[IREG] = 0x03;
    Node *inner = node(SUBI + I4, load(local("b")), load(local("c")));
    Node *f = forest({store(local("x"), node(SUBI + I4, load(local("a")), inner))});
    EXPECT_EQ(compile(f),
              "ld r1,a(fp)\n"
              "st r1,-4(fp)\n"
              "ld r0,b(fp)\n"
              "ld r1,c(fp)\n"
              "sub r1,r0,r1\n"
              "ld r0,-4(fp)\n"
              "sub r1,r0,r1\n"
              "st r1,x(fp)\n");
    // One 4-byte slot was used; it is the store's -4 and the reload's source alike.
    EXPECT_EQ(localoffset, 4);
    EXPECT_EQ(freeregs[IREG], ~0u);
}

TEST_P(GenForest, SpillTieGoesToTheHigherRegister) {
    // Three registers for p, q, z and w. The sum of p and q is an addressing mode rather than an
    // instruction, so both are read by the final store and are equally far away; r2, holding p, is
    // chosen over r1.
    tempregs[IREG] = 0x07;
    Node *address = node(ADDP + P4, node(INDIRP + P4, addrl(local("p", AUTO, voidptrtype))),
                         node(INDIRP + P4, addrl(local("q", AUTO, voidptrtype))));
    Node *value = node(SUBI + I4, load(local("z")), load(local("w")));
    Node *f = forest({node(ASGNI + I4, address, value)});
    EXPECT_EQ(compile(f),
              "ld r2,p(fp)\n"
              "st r2,-4(fp)\n"
              "ld r1,q(fp)\n"
              "ld r0,z(fp)\n"
              "ld r2,w(fp)\n"
              "sub r2,r0,r2\n"
              "ld r0,-4(fp)\n"
              "st r2,(r0+r1)\n");
}

TEST_P(GenForest, BusyRegisterWithoutReaderIsNeverTheVictim) {
    tempregs[IREG] = 0x0e;
    // r3 holds a value that no instruction of the forest reads.
    takefixedreg(intreg[3]);
    // Looks like a busy register with an unrelated last user. Spilling it would put a store into
    // the forest without any reader to reload for, so the victims come from r1 and r2 alone.
    intreg[3]->x.lastuser = load(local("dead"));
    Node *inner = node(SUBI + I4, load(local("b")), load(local("c")));
    Node *f = forest({store(local("x"), node(SUBI + I4, load(local("a")), inner))});
    EXPECT_EQ(compile(f),
              "ld r2,a(fp)\n"
              "st r2,-4(fp)\n"
              "ld r1,b(fp)\n"
              "ld r2,c(fp)\n"
              "sub r2,r1,r2\n"
              "ld r1,-4(fp)\n"
              "sub r2,r1,r2\n"
              "st r2,x(fp)\n");
    // r3 was taken by hand and is still held at the end; the other registers are back.
    EXPECT_EQ(freeregs[IREG], ~0x08u);
}

TEST_P(GenForest, SpilledTemporaryIsReloadedForEachLaterReader) {
    tempregs[IREG] = 0x03;
    Symbol *t = new_temporary(REGISTER, inttype);
    toylocal(t);
    Node *v = load(local("a"));
    t->u.t.cse = v;
    Node *inner = node(SUBI + I4, load(local("b")), load(local("c")));
    // The temporary has two readers after the spill. Each gets a reload from -4 of its own, so no
    // register is held between them.
    Node *f = forest({store(t, v), store(local("x"), node(SUBI + I4, load(t), inner)),
                      store(local("y"), load(t))});
    EXPECT_EQ(compile(f),
              "ld r1,a(fp)\n"
              "st r1,-4(fp)\n"
              "ld r0,b(fp)\n"
              "ld r1,c(fp)\n"
              "sub r1,r0,r1\n"
              "ld r0,-4(fp)\n"
              "sub r1,r0,r1\n"
              "st r1,x(fp)\n"
              "ld r1,-4(fp)\n"
              "st r1,y(fp)\n");
    EXPECT_EQ(freeregs[IREG], ~0u);
}

// x = a + f(): the sum's left operand lives across the call, which
// clobbers its register.
const char *const spilled_around_call = "ld r3,a(fp)\n"
                                        "st r3,-4(fp)\n"
                                        "call f\n"
                                        "ld r3,-4(fp)\n"
                                        "add r3,r0\n"
                                        "st r3,x(fp)\n";

TEST_P(GenForest, CallClobbersSpillLiveValues) {
    spillhook = callclobbers;
    Node *call = node(CALLI + I4, node(ADDRGP + P4, nullptr, nullptr, local("f")));
    Node *f = forest({store(local("x"), node(ADDI + I4, load(local("a")), call))});
    EXPECT_EQ(compile(f), spilled_around_call);
    EXPECT_TRUE(call->x.spillpoint);
    // r0 is used by the result, r3 by the operand, and r1 and r2 count as used because the call
    // destroys them.
    EXPECT_EQ(usedregs[IREG], 0x0fu);
}

// A record's targetops and clobberops keep its hooks off the nodes of all
// other operators, and the code is the same.
TEST_P(GenForest, HooksSeeOnlyTheirOperators) {
    // Static, because the hooks are plain function pointers and the lambdas therefore can't
    // capture. They are emptied first, since the test runs once with each matcher.
    static std::vector<int> targeted, clobbered;
    targeted.clear();
    clobbered.clear();
    toyIR.x.targetnode = [](Node *p) {
        targeted.push_back(p->op);
        toytarget(p);
    };
    // One bit for each generic operator; the hooks are then skipped for the loads, the sum and the
    // store.
    toyIR.x.targetops = opbit(CALL);
    toyIR.x.clobberops = opbit(CALL);
    spillhook = [](Node *p) {
        clobbered.push_back(p->op);
        callclobbers(p);
    };
    Node *call = node(CALLI + I4, node(ADDRGP + P4, nullptr, nullptr, local("f")));
    Node *f = forest({store(local("x"), node(ADDI + I4, load(local("a")), call))});
    EXPECT_EQ(compile(f), spilled_around_call);
    // A single entry also shows that the hook ran once for the call, not once for each pass over
    // it.
    EXPECT_EQ(targeted, std::vector<int>{CALLI + I4});
    EXPECT_EQ(clobbered, std::vector<int>{CALLI + I4});
}

TEST_P(GenForest, DiscardedCallReleasesItsResult) {
    spillhook = callclobbers;
    Symbol *fsym = local("f");
    Node *arg1 = node(ARGI + I4, load(local("a")), nullptr, constant(4));
    Node *arg2 = node(ARGI + I4, load(local("b")), nullptr, constant(4));
    Node *call = node(CALLI + I4, node(ADDRGP + P4, nullptr, nullptr, fsym), nullptr, local("ty"));
    Symbol *fty = call->syms[0];
    Node *f = forest({arg1, arg2, call});
    EXPECT_EQ(compile(f), "ld r3,a(fp)\npush r3\nld r3,b(fp)\npush r3\ncall f\n");
    // At the call the outgoing 4+4 = 8 bytes become its syms[0], and the type symbol that was
    // there moves to syms[1].
    EXPECT_EQ(call->syms[0], int_constant_symbol(8));
    EXPECT_EQ(call->syms[1], fty);
    EXPECT_EQ(maxargspace, 8);
    // The call consumes its arguments, so the count restarts for the next one while the maximum
    // keeps the size the frame must provide.
    EXPECT_EQ(argspace, 0);
    // Free registers were clobbered: still a spill point, still used.
    EXPECT_TRUE(call->x.spillpoint);
    EXPECT_EQ(usedregs[IREG], 0x0fu);
    EXPECT_EQ(freeregs[IREG], ~0u);
}

TEST_P(GenForest, CopyIntoTemporaryIsEquated) {
    Symbol *v = local("v", REGISTER);
    toylocal(v);
    ASSERT_STREQ(v->x.name, "r7");
    Symbol *t = new_temporary(REGISTER, inttype);
    toylocal(t);
    Node *read = load(v);
    t->u.t.cse = read;
    Node *f = forest({store(t, read),
                      store(local("x"), node(ADDI + I4, load(t), load(local("a"))))});
    Node *list;
    // The temporary takes no register of its own: its reader uses r7 directly. The one mov is that
    // of the two-address sum, not of the assignment.
    EXPECT_EQ(compile(f, &list), "ld r2,a(fp)\nmov r3,r7\nadd r3,r2\nst r3,x(fp)\n");
    // The copy that targeting inserted now caches the tree.
    EXPECT_EQ(generic(t->u.t.cse->op), LOAD);
    EXPECT_TRUE(t->u.t.cse->x.canequate);
}

TEST_P(GenForest, CopyIsKeptAcrossACall) {
    Symbol *v = local("v", REGISTER);
    toylocal(v);
    Symbol *t = new_temporary(REGISTER, inttype);
    toylocal(t);
    Node *read = load(v);
    t->u.t.cse = read;
    Node *call = node(CALLV, node(ADDRGP + P4, nullptr, nullptr, local("g")));
    Node *f = forest({store(t, read), call,
                      store(local("x"), node(ADDI + I4, load(t), load(local("a"))))});
    // With the call in between, the temporary is not replaced by r7, so the copy to r3 comes first
    // and the sum can work in place. r3 survives because spillhook is null and the call destroys
    // nothing.
    EXPECT_EQ(compile(f), "mov r3,r7\ncall g\nld r2,a(fp)\nadd r3,r2\nst r3,x(fp)\n");
}

TEST_P(GenForest, NarrowingConversionIsACopyAndSelfMovesVanish) {
    // Converting int to int at the same register size changes nothing in the register, so the node
    // is rewritten as LOADI4. Source and result both get r3, and a move onto itself is not
    // written.
    Node *cv = node(CVII + I4, load(local("a")), nullptr, constant(4));
    Node *f = forest({store(local("x"), cv)});
    EXPECT_EQ(compile(f), "ld r3,a(fp)\nst r3,x(fp)\n");
    EXPECT_EQ(cv->op, LOADI + I4);
    EXPECT_TRUE(cv->x.ismove);
}

TEST_P(GenForest, RegisterVariableAsSecondOperandOfTwoAddress) {
    Symbol *v = local("v", REGISTER);
    toylocal(v);
    ASSERT_STREQ(v->x.name, "r7");
    // v = b + v: computed apart and copied, so that v is read before it
    // is written.
    Node *f = forest({store(v, node(ADDI + I4, load(local("b")), load(v)))});
    EXPECT_EQ(compile(f), "ld r3,b(fp)\nadd r3,r7\nmov r7,r3\n");
    // v = v + b: computed in place.
    Node *g = forest({store(v, node(ADDI + I4, load(v), load(local("b"))))});
    EXPECT_EQ(compile(g), "ld r3,b(fp)\nadd r7,r3\n");
}

TEST_P(GenForest, TraceOfAForest) {
    Symbol *x = local("x"), *a = local("a"), *b = local("b");
    Node *la = load(a), *lb = load(b);
    Node *add = node(ADDI + I4, la, lb);
    Node *root = store(x, add);
    gentrace = 1;
    testing::internal::CaptureStderr();
    compile(forest({root}));
    std::string err = testing::internal::GetCapturedStderr();
    // Built after compile, when the nodes still exist in the arena. Tree, cover, instruction list
    // and allocation follow in that order; addresses are covered but not listed, as they make no
    // instruction. In the free masks a cleared bit is a busy register: fffffff7 lacks r3 and
    // fffffff3 lacks r3 and r2.
    std::string expected =
        "ASGNI4(ADDRLP4(x), ADDI4(INDIRI4(ADDRLP4(a)), INDIRI4(ADDRLP4(b))))\n"
        "dumpcover(" + id(root) + ") = stmt: ASGNI4(addr,reg) / st %1,%0\n"
        "dumpcover(" + id(root->kids[0]) + ") =  addr: ADDRLP4 / %a(fp)\n"
        "dumpcover(" + id(add) + ") =  reg: ADDI4(reg,reg) / ?mov %c,%0\nadd %c,%1\n"
        "dumpcover(" + id(la) + ") =   reg: INDIRI4(addr) / ld %c,%0\n"
        "dumpcover(" + id(la->kids[0]) + ") =    addr: ADDRLP4 / %a(fp)\n"
        "dumpcover(" + id(lb) + ") =   reg: INDIRI4(addr) / ld %c,%0\n"
        "dumpcover(" + id(lb->kids[0]) + ") =    addr: ADDRLP4 / %a(fp)\n"
        "(listing " + id(la) + ")\n"
        "(listing " + id(lb) + ")\n"
        "(listing " + id(add) + ")\n"
        "(listing " + id(root) + ")\n"
        "(rallocing " + id(la) + ")\n"
        "(allocating r3 to node " + id(la) + ")\n"
        "(free[0]=fffffff7)\n(free[1]=ffffffff)\n"
        "(rallocing " + id(lb) + ")\n"
        "(allocating r2 to node " + id(lb) + ")\n"
        "(free[0]=fffffff3)\n(free[1]=ffffffff)\n"
        "(rallocing " + id(add) + ")\n"
        "(freeing r3)\n(free[0]=fffffffb)\n(free[1]=ffffffff)\n"
        "(freeing r2)\n(free[0]=ffffffff)\n(free[1]=ffffffff)\n"
        "(allocating r3 to node " + id(add) + ")\n"
        "(free[0]=fffffff7)\n(free[1]=ffffffff)\n"
        "(rallocing " + id(root) + ")\n"
        "(freeing r3)\n(free[0]=ffffffff)\n(free[1]=ffffffff)\n";
    EXPECT_EQ(err, expected);
}

TEST_P(GenForest, SpillTrace) {
    tempregs[IREG] = 0x03;
    // Kept in a variable because outer->kids[0] no longer points to this node once it has been
    // spilled.
    Node *la = load(local("a"));
    Node *inner = node(SUBI + I4, load(local("b")), load(local("c")));
    Node *outer = node(SUBI + I4, la, inner);
    Node *f = forest({store(local("x"), outer)});
    gentrace = 1;
    testing::internal::CaptureStderr();
    compile(f);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("(spilling r1 to local -4)\n(genspill: INDIRI4(ADDRLP4(a)))\n"),
              std::string::npos) << err;
    EXPECT_NE(err.find("(replacing " + id(la) + " with a reload from -4)\n"
                       "(genreload: INDIRI4(ADDRLP4(a)))\n"),
              std::string::npos) << err;
    // Names the operand slot that is rewritten, then the old node and the reload now found there.
    // Without this step the outer subtraction would still read the register that c has taken over.
    EXPECT_NE(err.find("(reprune changes " + id(&outer->kids[0]) + " from " + id(la) + " to " +
                       id(outer->kids[0]) + ")\n"),
              std::string::npos) << err;
}

}  // namespace
