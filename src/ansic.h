// ansic.h: the records, codes and services that every module of the compiler
// shares.  The compiler is procedural: plain records, one record of function
// pointers per target, module state in each module, memory from arenas.
// Each section below is named for the module that defines what it lists.
#ifndef ANSIC_H
#define ANSIC_H

#include <cassert>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstddef>
#include <cstdint>

#define NELEMS(a) ((int)(sizeof(a) / sizeof((a)[0])))
#define roundup(x, n) (((x) + ((n) - 1)) & (~((n) - 1)))

struct Symbol;
struct Type;
struct Field;
struct Tree;
struct Node;
struct Table;
struct List;
struct CodeEntry;
struct SwitchRecord;
struct MatchRecord;  // opaque: each generated matcher defines its own layout

// ---------------------------------------------------------------- lex: tokens
// Token codes double as type operators (1..16) and storage classes.  The
// kinds drive the parsers' error recovery: 3 type word, 81 storage class,
// 32 expression start, 77 statement start, otherwise the token's own code.
enum {
    FLOAT = 1, DOUBLE = 2, CHAR = 3, SHORT = 4, INT = 5, UNSIGNED = 6,
    POINTER = 7, VOID = 8, STRUCT = 9, UNION = 10, FUNCTION = 11,
    ARRAY = 12, ENUM = 13, LONG = 14, CONST = 15, VOLATILE = 16,
    LONG_LONG = 28, CONST_VOLATILE = 31,
    IDENTIFIER = 32, FLOAT_CONSTANT = 34, INT_CONSTANT = 35,
    STRING_CONSTANT = 36, INCREMENT = 39, DECREMENT = 48, ARROW = 49,
    AND_AND = 50, OR_OR = 51, LESS_EQUAL = 52, EQUAL_EQUAL = 53,
    NOT_EQUAL = 54, GREATER_EQUAL = 55, SHIFT_RIGHT = 56, SHIFT_LEFT = 57,
    ELLIPSIS = 64, SIZEOF = 65, AUTO = 67, BREAK = 68, CASE = 69,
    CONTINUE = 70, DEFAULT = 71, DO = 72, ELSE = 73, EXTERN = 74, FOR = 75,
    GOTO = 76, IF = 77, REGISTER = 78, RETURN = 79, SIGNED = 80,
    STATIC = 81, SWITCH = 82, TYPEDEF = 83, WHILE = 84, TYPECODE = 85,
    FIRSTARG = 86, ASM = 87, END_OF_INPUT = 127
};

// Kinds used in skip sets (strings of kind bytes).
enum { KIND_TYPE = 3, KIND_EXPR = 32, KIND_STMT = 77, KIND_SCLASS = 81 };

// Character classes of input bytes.
enum { BLANK = 1, NEWLINE = 2, LETTER = 4, DIGIT = 8, HEX = 16, OTHER = 32 };

// ------------------------------------------------------------ input: positions
struct SourcePos {
    const char *file;   // interned; null when no control line named a file
    unsigned column;    // offset from the first character of the line
    unsigned line;
};

// --------------------------------------------------------------- tree: values
// An integer constant of a type wider than 4 bytes holds its full 64-bit
// value; one of a narrower type holds a 32-bit value, sign-extended in ival
// and zero-extended in uval, so that the 32-bit targets compute as before.
union Value {
    long long ival;
    unsigned long long uval;
    double dval;
    void *pval;
};

// ------------------------------------------------------- tree: operator codes
// op = size << 10, plus the generic operator (index << 4), plus the suffix.
constexpr int F = FLOAT, I = INT, U = UNSIGNED, P = POINTER, V = VOID, B = STRUCT;

#define ANSIC_GENERIC_OPS(X) \
    X(CNST, 1) X(ARG, 2) X(ASGN, 3) X(INDIR, 4) X(CVC, 5) X(CVD, 6) \
    X(CVF, 7) X(CVI, 8) X(CVP, 9) X(CVS, 10) X(CVU, 11) X(NEG, 12) \
    X(CALL, 13) X(LOAD, 14) X(RET, 15) X(ADDRG, 16) X(ADDRF, 17) \
    X(ADDRL, 18) X(ADD, 19) X(SUB, 20) X(LSH, 21) X(MOD, 22) X(RSH, 23) \
    X(BAND, 24) X(BCOM, 25) X(BOR, 26) X(BXOR, 27) X(DIV, 28) X(MUL, 29) \
    X(EQ, 30) X(GE, 31) X(GT, 32) X(LE, 33) X(LT, 34) X(NE, 35) \
    X(JUMP, 36) X(LABEL, 37) X(AND, 38) X(NOT, 39) X(OR, 40) X(COND, 41) \
    X(RIGHT, 42) X(FIELD, 43) X(VREG, 44)

#define ANSIC_GOP(name, index) constexpr int name = (index) << 4;
ANSIC_GENERIC_OPS(ANSIC_GOP)
#undef ANSIC_GOP
constexpr int LAST_GENERIC_INDEX = 44;

// Operators with a suffix and no size, as trees carry them.
constexpr int
    CNSTF = CNST + F, CNSTI = CNST + I, CNSTP = CNST + P, CNSTU = CNST + U,
    ARGB = ARG + B, ARGF = ARG + F, ARGI = ARG + I, ARGP = ARG + P,
    ARGU = ARG + U,
    ASGNB = ASGN + B, ASGNF = ASGN + F, ASGNI = ASGN + I, ASGNP = ASGN + P,
    ASGNU = ASGN + U,
    INDIRB = INDIR + B, INDIRF = INDIR + F, INDIRI = INDIR + I,
    INDIRP = INDIR + P, INDIRU = INDIR + U,
    CVFF = CVF + F, CVFI = CVF + I,
    CVIF = CVI + F, CVII = CVI + I, CVIU = CVI + U,
    CVPP = CVP + P, CVPU = CVP + U,
    CVUF = CVU + F, CVUI = CVU + I, CVUP = CVU + P, CVUU = CVU + U,
    NEGF = NEG + F, NEGI = NEG + I,
    CALLB = CALL + B, CALLF = CALL + F, CALLI = CALL + I, CALLP = CALL + P,
    CALLU = CALL + U, CALLV = CALL + V,
    RETF = RET + F, RETI = RET + I, RETP = RET + P, RETU = RET + U,
    RETV = RET + V,
    ADDRGP = ADDRG + P, ADDRFP = ADDRF + P, ADDRLP = ADDRL + P,
    ADDF = ADD + F, ADDI = ADD + I, ADDP = ADD + P, ADDU = ADD + U,
    SUBF = SUB + F, SUBI = SUB + I, SUBP = SUB + P, SUBU = SUB + U,
    LSHI = LSH + I, LSHU = LSH + U, MODI = MOD + I, MODU = MOD + U,
    RSHI = RSH + I, RSHU = RSH + U,
    BANDI = BAND + I, BANDU = BAND + U, BCOMI = BCOM + I, BCOMU = BCOM + U,
    BORI = BOR + I, BORU = BOR + U, BXORI = BXOR + I, BXORU = BXOR + U,
    DIVF = DIV + F, DIVI = DIV + I, DIVU = DIV + U,
    MULF = MUL + F, MULI = MUL + I, MULU = MUL + U,
    EQF = EQ + F, EQI = EQ + I, EQU = EQ + U,
    GEF = GE + F, GEI = GE + I, GEU = GE + U,
    GTF = GT + F, GTI = GT + I, GTU = GT + U,
    LEF = LE + F, LEI = LE + I, LEU = LE + U,
    LTF = LT + F, LTI = LT + I, LTU = LT + U,
    NEF = NE + F, NEI = NE + I, NEU = NE + U,
    JUMPV = JUMP + V, LABELV = LABEL + V,
    LOADB = LOAD + B, LOADF = LOAD + F, LOADI = LOAD + I, LOADP = LOAD + P,
    LOADU = LOAD + U,
    VREGP = VREG + P;

inline int generic(int op) { return op & 0x3f0; }
inline int optype(int op) { return op & 0xf; }
inline int opsize(int op) { return op >> 10; }
inline int opindex(int op) { return (op >> 4) & 0x3f; }
inline int opkind(int op) { return op & ~0x3f0; }
// A set of generic operators as one bit per operator index.
constexpr unsigned long long opbit(int op) { return 1ull << ((op >> 4) & 0x3f); }

// ------------------------------------------------------------- alloc: arenas
enum { ARENA_PERM = 0, ARENA_FUNC = 1, ARENA_STMT = 2 };

// The block an arena now allocates from; avail and limit stay multiples of
// 8 bytes apart.
struct ArenaBlock {
    ArenaBlock *next;
    char *limit;  // just past the block's end
    char *avail;  // next free byte
};
extern ArenaBlock *arena_blocks[3];

// Takes a new block for the arena when the current one lacks room.
void *arena_allocate_slow(unsigned long n, int a);

// Bumps the arena's pointer in line when the block has room, and gives
// null when it has not.  Under AddressSanitizer every allocation goes out
// of line, where the memory it hands out is unpoisoned, so this always
// gives null.  A caller that keeps its own slow path out of line, and so
// saves no registers on the fast one, calls arena_allocate_slow itself.
inline void *arena_allocate_in_line(unsigned long n, int a) {
    assert(a >= ARENA_PERM && a <= ARENA_STMT);
#ifndef __SANITIZE_ADDRESS__
    ArenaBlock *b = arena_blocks[a];
    if (n - 1 < (unsigned long)(b->limit - b->avail)) {
        char *p = b->avail;
        b->avail = p + roundup(n, 8UL);
        return p;
    }
#else
    (void)n;
#endif
    return nullptr;
}

inline void *arena_allocate(unsigned long n, int a) {
    void *p = arena_allocate_in_line(n, a);
    return p != nullptr ? p : arena_allocate_slow(n, a);
}

void *arena_allocate_array(unsigned long count, unsigned long size, int a);
// Releases arena a.  An arena that holds no block (its current block is its
// empty first header) has nothing to release, and costs no call: the
// statement arena is released after every flush, most often empty.
void release_arena_blocks(int a);
inline void arena_free_all(int a) {
    assert(a >= ARENA_PERM && a <= ARENA_STMT);
    if (arena_blocks[a]->limit != nullptr)
        release_arena_blocks(a);
}

// Zeroed records from an arena.
template <typename T>
inline T *arena_new(int a) {
    T *p = (T *)arena_allocate(sizeof(T), a);
    memset((void *)p, 0, sizeof(T));
    return p;
}

// ---------------------------------------------------------- string: interning
const char *intern_string(const char *text, int len);
// The hash of a text is h = 2h + string_scatter[byte] over its bytes, from
// h = 0.  The lexer computes it while it scans a name and interns the name
// with intern_hashed_string, so that each byte is read once.
extern const unsigned string_scatter[256];
const char *intern_hashed_string(const char *text, int len, unsigned hash);
const char *intern_c_string(const char *text);
// Writes the decimal text of n so that it ends at end and returns its
// start: at most 20 bytes.  The magnitude is taken as unsigned, so the most
// negative value keeps its digits.
char *put_decimal(char *end, long long n);
const char *intern_decimal(int n);
// The decimal text of n in arena a, not interned, for the names of labels,
// which die with the function arena.
const char *arena_decimal(int n, int a);
// A back end's name for p (its x.name): prefix followed by name.  It is
// interned, except that a label's name is made in the function arena: the
// label dies with its function, and labels are most of a unit's names.
const char *prefixed_symbol_name(const Symbol *p, const char *prefix, const char *name);

// ----------------------------------------------------------------- list: lists
// A circular list whose handle is its last node; the empty list is null.
struct List {
    void *item;
    List *next;
};

List *list_append(void *item, List *list);
int list_length(List *list);
void **list_to_vector(List **list, int a);

// ---------------------------------------------------------- event: event hooks
typedef void (*EventHandler)(void *datum, void *first, void *second);

struct EventHook {
    EventHandler handler;
    void *datum;
};

struct EventLists {
    List *block_entry;
    List *block_exit;
    List *function_entry;
    List *function_exit;
    List *return_stmt;
    List *exec_point;
    List *call_site;
    List *unit_end;
};

extern EventLists events;

void attach_event_hook(EventHandler handler, void *datum, List **list);
void apply_event_hooks(List *list, void *first, void *second);

// ---------------------------------------------------- gen: code-generator data
enum { IREG = 0, FPREG = 1 };
enum { RX = 2 };  // syms[RX] of a node holds its result register

struct RegDesc {
    Symbol *vbl;      // the register variable bound to the register, or null
    short set;        // IREG or FPREG
    short number;     // 0..31
    unsigned mask;    // bits of the set the register occupies
};

// The block environment passed to blockbeg and blockend.
struct FrameMark {
    int savedoffset;
    unsigned savedfree[2];
};

// The code-generator part of a symbol.
struct SymGen {
    const char *name;   // the text the output uses for the symbol
    int offset;         // frame offset of a local or parameter
    // When each register i of a wildcard occupies the bits wildcardshape << i
    // of the one set wildcardset, wildcardbits has bit i for each of them,
    // so that a free one is found by a mask test; else 0.
    unsigned wildcardbits;
    Node *lastuser;     // last instruction kid that reads a register's value
    int nuses;          // selected nodes whose result a temporary is
    short wildcardtop;  // one past the highest number that names a register
    unsigned char wildcardshape;
    signed char wildcardset;
    RegDesc *regnode;   // a register's descriptor
    Symbol **wildcard;  // a wildcard's 32 registers, by number
};

// The code-generator part of a node.
struct NodeGen {
    unsigned listed : 1;
    unsigned registered : 1;
    unsigned written : 1;
    unsigned ismove : 1;
    unsigned canequate : 1;
    unsigned spillpoint : 1;
    unsigned recompute : 1;
    MatchRecord *match;  // the generated matcher's state for the node
    int inst;            // goal nonterminal of the instruction rule, or 0;
                         // the symbolic listing's node number (a forest can
                         // hold more nodes than 16 bits count)
    Node *kids[3];       // nearest instructions below, null-ended
    Node *previnst;
    Node *nextinst;
    Node *prioruse;
    short argnum;
};

// A record's refusals: what its code generation requires of a flag or a
// metric that the driver's and the type options may rewrite, and why.  A
// row names its field by the option that writes it: a flag option of
// `targetflags`, whose flag must equal `flag`, or a metric option of
// `targetmetrics`, whose size must be one of `sizes` (bit n stands for n
// bytes; 0 takes any), whose alignment must not exceed `align` (0 takes
// any) nor fall below `minalign` (0 takes any), and whose constants must
// live in memory when `inmemory` is set.
// The reason completes the one message, "invalid option `%s': %s\n".  A
// table ends with an empty row.  A tree-grammar record puts its table in
// x.refusals, which genoptions checks; a listing calls refuseoptions from
// its progbeg.  For example:
//     const Refusal refusals[] = {
//         {.option = "-wants_dag=", .flag = 0, .reason = "this target takes no shared nodes"},
//         {.option = "-intmetric=", .sizes = SIZES(4), .reason = "this target takes int of 4 bytes"},
//         {},
//     };
struct Refusal {
    const char *option = nullptr;
    unsigned flag = 0;
    unsigned sizes = 0;
    unsigned char align = 0;
    unsigned char minalign = 0;
    bool inmemory = false;
    const char *reason = nullptr;
};
#define SIZES(n) (1u << (n))

// Where one nonterminal's choice lies in a generated matcher's match
// record: the byte offset of its 32-bit choice word, the field's shift and
// mask, and the rules that the field's values stand for.
struct MatchGoal {
    unsigned short offset;
    unsigned char shift;
    unsigned mask;
    const short *rules;
};

// The code-generator part x of a target record.
struct GenHooks {
    unsigned char max_unaligned_load;
    Symbol *(*rmap)(int opkind);
    void (*blkfetch)(int k, int off, int reg, int tmp);
    void (*blkstore)(int k, int off, int reg, int tmp);
    void (*blkloop)(int dreg, int doff, int sreg, int soff, int size,
                    int tmps[]);
    // The eleven matcher slots, _label to _kidways: each grammar's
    // NAME_matcher.h defines NAME_MATCHER_SLOTS, their initializer.
    void (*_label)(Node *p);
    bool (*_hasterminal)(int op);  // the grammar has the operator; null: all
    int (*_rule)(MatchRecord *state, int goal);
    const short *const *_kidnonterms;
    Node **(*_kids)(Node *p, int rule, Node **kids);
    const char *const *_ruletext;
    const char *const *_rulefmt;
    const char *_ruleinst;
    const char *const *_nontermnames;
    const MatchGoal *_goals = nullptr;  // per nonterminal, what _rule reads; null: none
    // Per rule, the way from the node to each subtree that _kids stores:
    // the number of steps in the low 4 bits, then one bit per step, 1 for
    // kids[1].  Null: none.
    const unsigned short *const *_kidways = nullptr;
    void (*emit2)(Node *p);
    void (*doarg)(Node *p);
    void (*targetnode)(Node *p);
    // The operators, one bit per operator index (opbit), on whose nodes
    // targetnode may act; the code generator calls it on no others.
    unsigned long long targetops = ~0ull;
    void (*spillclobbers)(Node *p);
    // Likewise the operators of the instructions whose clobbers
    // spillclobbers may spill.
    unsigned long long clobberops = ~0ull;
    const Refusal *refusals = nullptr;  // checked by genoptions; null: none
};

// The generated matchers.  Each grammar's matcher (tools/mkmatcher) lives in
// a namespace named for the grammar and is declared in NAME_matcher.h; its
// MatchRecord begins with the 16-bit costs of the node, indexed by
// nonterminal number, so a cost can be read without knowing the layout.
inline int matchcost(const MatchRecord *m, int nt) { return ((const short *)m)[nt]; }

// Cost hooks that every grammar may use (gen.cpp).
int recomputable(Node *p);
int markmove(Node *p);
inline int inrange(Node *p, int lo, int hi);  // below, after Node

// The code generator's frame and register bookkeeping, shared with the back
// ends (one copy; each function resets what it uses).
extern unsigned varregs[2];
extern unsigned tempregs[2];
extern int swapwords;
extern int maxlocaloffset;
extern int localoffset;
extern unsigned usedregs[2];
extern unsigned freeregs[2];
extern int framesize;
extern int salign, dalign;
extern int maxargspace;
extern int argspace;
extern int gentrace;

void genblockbeg(FrameMark *e);
void genblockend(FrameMark *e);

// The defconst of the 32-bit targets whose assemblers take ".byte", ".half"
// and ".word": a float as its bits, a double as two words in the target's
// order (`swapwords`), a pointer or an integer of 1, 2 or 4 bytes, all in
// hexadecimal.
void genwordconst(int suffix, int size, Value v);

// Line records of the kind that names a file once and then gives line
// numbers: a file line (format `fileline`, with the file's name) whenever a
// position's file differs from the one named last, then a line record
// (format `lineline`, with the line number).  A record's dbginit and
// dbgline call lines_begin and lines_at; its dbgsymbol slot can be
// lines_function, which hands a function's own position to the record's
// dbgline slot, so that a driver hook placed there runs too.
struct LineRecords {
    const char *fileline;
    const char *lineline;
    const char *named;  // the file named last, or null
};
void lines_begin(LineRecords *r, const char *file);
void lines_at(LineRecords *r, SourcePos *pos);
void lines_function(Symbol *p);

// Per operator index: 1 when the operator's nodes produce a value in a
// register (provided rmap names a class for the type and size).
extern const char NeedsReg[64];

// Registers and options (a back end's progbeg).
Symbol *newregister(const char *fmt, int number, unsigned bits, int set);
// regs, by number, holds the wildcard's registers already.
Symbol *newwildcard(Symbol **regs);
void genoptions(int argc, char *argv[]);
// Reports each option that breaks a row, once, in row order; a refused flag
// takes the row's value back, and a refused metric ends the compilation.
void refuseoptions(int argc, char *argv[], const Refusal *rows);

// Register variables and frame layout (a back end's local and function).
int tryregvar(Symbol *p, Symbol *r);
void allocauto(Symbol *p);
int allocarg(int align, int size);
int growframe(int offset, int size, int align, const char *what);

// Kid targeting (a back end's x.targetnode) and emission helpers.
void setresultreg(Node *p, Symbol *r);
void targetkid(Node *p, int n, Symbol *r);
int regnumber(Node *p);
void emitiasm(Node *p);

// Block copies through the back end's blkfetch, blkstore and blkloop.
void copyblock(int dreg, int doff, int sreg, int soff, int size, int tmps[]);
void copyunrolled(int k, int dreg, int doff, int sreg, int soff, int size,
                  int tmps[]);

// Selection and emission: the genforest and emitforest of every
// tree-grammar record, and the template writer that emit2 may call.
Node *geninsts(Node *forest);
void emitinsts(Node *forest);
void emittemplate(Node *p, int nt);
extern void (*emithook)(Node *p, int nt);
int ruleof(Node *p, int nt);
Node *reusecse(Node *p, int nt);

// Register allocation services (a back end's x.spillclobbers and others).
Symbol *findfreereg(Symbol *r, unsigned mask[2]);
Symbol *takefixedreg(Symbol *r);
void releasereg(Symbol *r);
void spillregs(unsigned mask, int set, Node *here);

// The DAG checker: validates one root of a forest.
void checkroot(Node *p);

// ------------------------------------------------------- stab: stabs writer
// The text before the labels of line and block stabs ("L" unless a
// back end's progbeg changes it).
extern const char *stablabelprefix;

// The operations that records with stabs debugging information place in
// their debug slots: dbginit, dbgline, dbgblock, dbgsymbol, dbgtype, dbgend.
void stabstart(const char *file, int argc, char *argv[]);
void stabsrcline(SourcePos *pos);
void stabscope(int brace, int lev, Symbol *symbols[]);
void stabdecl(Symbol *p);
void stabtypename(Symbol *p);
void stabfinish(SourcePos *end, Symbol *first, SourcePos *positions[], Symbol *symbols[],
                void *unused);

// ------------------------------------------------------ bind: target records
struct TypeMetric {
    unsigned char size;
    unsigned char align;
    unsigned char memconst;  // constants of the type live in memory
};

struct Target {
    TypeMetric charmetric;
    TypeMetric shortmetric;
    TypeMetric intmetric;
    TypeMetric longmetric;
    TypeMetric longlongmetric;
    TypeMetric floatmetric;
    TypeMetric doublemetric;
    TypeMetric longdoublemetric;
    TypeMetric ptrmetric;
    TypeMetric structmetric;
    unsigned little_endian : 1;
    unsigned mulops_calls : 1;
    unsigned wants_callb : 1;
    unsigned wants_argb : 1;
    unsigned left_to_right : 1;
    unsigned wants_dag : 1;
    unsigned unsigned_char : 1;
    void (*address)(Symbol *p, Symbol *q, int n);
    void (*blockbeg)(FrameMark *e);
    void (*blockend)(FrameMark *e);
    void (*defaddress)(Symbol *p);
    void (*defconst)(int suffix, int size, Value v);
    void (*defstring)(int n, const char *s);
    void (*namesymbol)(Symbol *p);
    void (*emitforest)(Node *forest);
    void (*export_)(Symbol *p);  // "export" is a C++ keyword
    void (*function)(Symbol *f, Symbol *caller[], Symbol *callee[],
                     int ncalls);
    Node *(*genforest)(Node *forest);
    void (*global)(Symbol *p);
    void (*import)(Symbol *p);
    void (*local)(Symbol *p);
    void (*progbeg)(int argc, char *argv[]);
    void (*progend)(void);
    void (*segment)(int s);
    void (*space)(int n);
    void (*dbgblock)(int brace, int level, Symbol *locals[]);
    void (*dbgend)(SourcePos *end, Symbol *first, SourcePos *positions[],
                   Symbol *symbols[], void *unused);
    void (*dbgfuncend)(Symbol *f, int line);
    void (*dbginit)(const char *file, int argc, char *argv[]);
    void (*dbgline)(SourcePos *pos);
    void (*dbgsymbol)(Symbol *p);
    void (*dbgtype)(Symbol *p);
    GenHooks x;
};

// The six flags that the driver's flag options rewrite, in bit order.  An
// option is the flag's name between "-" and "=", as "-wants_dag=".
struct TargetFlag {
    const char *option;
    unsigned (*get)(const Target *t);
    void (*set)(Target *t, unsigned bit);
};
extern const TargetFlag targetflags[6];

struct TargetBinding {
    const char *name;
    Target *record;
};

extern TargetBinding targets[];
extern Target *IR;

extern Target alphaosfIR, mipsirixIR, m1IR, xr16IR;
extern Target tq4mKAIR, tq4mKBIR, tq4mKCIR, tq4mKDIR;
extern Target sparcsunIR, sparcsolarisIR, x86win32IR, x86linuxIR;
extern Target symbolicosfIR, symbolicirixIR, bytecodeIR, nullIR;

// Segment codes.
enum { SEG_CODE = 1, SEG_BSS = 2, SEG_DATA = 3, SEG_LIT = 4 };

// ----------------------------------------------------------------- sym: symbols
// Scope levels; blocks nested in a function body count up from LOCAL.
enum { CONSTANTS = 1, LABELS = 2, GLOBAL = 3, PARAM = 4, LOCAL = 5 };

struct Symbol {
    const char *name;
    int scope;
    SourcePos src;
    Symbol *prevsym;     // installed before this one, in the table chain
    List *use_list;      // SourcePos copies of recorded uses ("-x")
    int sclass;
    unsigned structarg : 1;
    unsigned addressed : 1;
    unsigned computed : 1;
    unsigned temporary : 1;
    unsigned generated : 1;
    unsigned defined : 1;
    Type *type;
    float ref;           // estimated number of references
    union {
        struct {
            int label;
            Symbol *equatedto;
        } l;
        struct {
            unsigned const_fields : 1;
            unsigned volatile_fields : 1;
            Table *ftab;
            Field *fields;
        } s;
        Symbol **enum_consts;
        int enum_value;
        struct {
            Value min, max;
        } range;
        struct {
            Value value;
            Symbol *loc;
        } c;
        struct {
            SourcePos pos;
            int exit_label;
            int ncalls;
            Symbol **callee;
        } fn;
        int seg;
        Symbol *alias;
        struct {
            Node *cse;
            Symbol *substitute;
        } t;
    } u;
    SymGen x;
};

struct TableEntry {
    Symbol sym;
    TableEntry *bucket_next;
};

struct Table {
    int level;
    Table *outer;
    // mask + 1 heads: 32 in a block, 64 for labels, 256 from alloc_symbol_table,
    // 4096 at file scope
    TableEntry **buckets;
    unsigned mask;
    Symbol *lastsym;
};

extern int level;
extern Table *constants_table;
extern Table *externals_table;
extern Table *globals_table;
extern Table *identifiers_table;
extern Table *types_table;
extern Table *labels_table;
extern Table *stmt_labels_table;
extern int temp_counter;
extern int label_counter;
extern List *locus_positions;
extern List *locus_symbols;

Symbol *install_symbol(const char *name, Table **tpp, int level, int arena);
Symbol *lookup_symbol(const char *name, Table *tp);
Symbol *move_symbol(const char *name, Table *from, Table *to);
Table *new_symbol_table(Table *outer, int level);
Table *alloc_symbol_table(int arena);
void enter_scope(void);
void exit_scope(void);
void for_each_symbol_at_level(Table *tp, int level,
                              void (*apply)(Symbol *, void *), void *datum);
Symbol *find_typedef_for_type(Type *ty);
Symbol *table_last_symbol(Table *tp);
Symbol *find_or_make_constant(Type *ty, Value v);
Symbol *int_constant_symbol(int n);
Symbol *string_constant_symbol(const char *text);
Symbol *find_or_make_label(int number);
int reserve_label_numbers(int n);
Symbol *new_generated_symbol(int sclass, Type *ty, int level);
Symbol *new_temporary(int sclass, Type *ty);
Symbol *new_temporary_local(int sclass, int suffix, int size);
Symbol *make_named_symbol(int sclass, const char *name, Type *ty);
void record_symbol_use(Symbol *p, SourcePos *pos);
void record_locus(Table *tp, SourcePos *pos);
const char *constant_to_text(Type *ty, Value v);

// -------------------------------------------------------------- types: types
struct Type {
    int op;
    Type *type;
    int align;
    int size;
    union {
        Symbol *sym;
        struct {
            unsigned oldstyle : 1;
            Type **prototype;
        } fn;
    } u;
    struct {
        unsigned emitted : 1;
        int mark;
        short number;
    } x;  // used by the stabs writer
    Type *hash_next;
};

struct Field {
    const char *name;
    Type *type;
    int offset;
    short bit_width;   // 0 for members that are not bit fields
    short bit_pos;     // 1-based number of a bit field's lowest bit
    Field *next_field;
};

extern Type *chartype, *doubletype, *floattype, *inttype, *longdoubletype;
extern Type *longtype, *longlongtype, *shorttype, *signedchartype;
extern Type *unsignedchartype, *unsignedlongtype, *unsignedshorttype;
extern Type *unsignedtype, *unsignedlonglongtype, *voidtype;
extern Type *voidptrtype, *funcptrtype, *charptrtype;
extern Type *unsignedptrtype, *signedptrtype, *widechar;
extern Symbol *pointer_symbol;

inline Type *unqual(Type *t) { return t->op >= CONST ? t->type : t; }
inline bool isqual(Type *t) { return t->op >= CONST; }
inline bool isconst(Type *t) { return t->op == CONST || t->op == CONST + VOLATILE; }
inline bool isvolatile(Type *t) { return t->op == VOLATILE || t->op == CONST + VOLATILE; }
inline bool isarray(Type *t) { return unqual(t)->op == ARRAY; }
inline bool isstruct(Type *t) { return unqual(t)->op == STRUCT || unqual(t)->op == UNION; }
inline bool isunion(Type *t) { return unqual(t)->op == UNION; }
inline bool isfunc(Type *t) { return unqual(t)->op == FUNCTION; }
inline bool isptr(Type *t) { return unqual(t)->op == POINTER; }
inline bool ischar(Type *t) { return unqual(t)->size == 1 && (unqual(t)->op == INT || unqual(t)->op == UNSIGNED); }
inline bool isint(Type *t) { return unqual(t)->op == INT || unqual(t)->op == UNSIGNED; }
inline bool isfloat(Type *t) { return unqual(t)->op == FLOAT; }
inline bool isarith(Type *t) { return unqual(t)->op <= UNSIGNED; }
inline bool isunsigned(Type *t) { return unqual(t)->op == UNSIGNED; }
inline bool isscalar(Type *t) { return unqual(t)->op <= POINTER || unqual(t)->op == ENUM; }
inline bool isenum(Type *t) { return unqual(t)->op == ENUM; }

Type *make_type(int op, Type *ty, int size, int align, Symbol *sym);
Type *new_basic_type(int op, const char *name, TypeMetric metric);
Type *pointer_type(Type *ty);
Type *array_type(Type *ty, int n, int align);
Type *function_type(Type *ty, Type **prototype, int oldstyle);
Type *make_function_type(Type *ty, ...);
Type *qualify_type(int qualifier, Type *ty);
Type *new_tagged_type(int op, const char *tag);
Field *new_struct_field(const char *name, Type *ty, Type *fieldtype);
Type *function_return_type(Type *ty);
Type *array_to_pointer(Type *ty);
Type *pointee_type(Type *ty);
Field *struct_field_list(Type *ty);
Field *find_field(const char *name, Field *first);
Field *field_reference(const char *name, Type *ty);
int types_compatible(Type *t1, Type *t2, int unsized_ok);
Type *composite_type(Type *t1, Type *t2);
Type *promote_type(Type *ty);
Type *signed_counterpart(Type *ty);
// The operator suffix and size of a type, which a tree's or a node's
// operator adds to its generic operator.  The arithmetic types and pointers,
// most of the calls, cost no call.
int other_type_suffix_code(Type *ty);
inline int type_suffix_code(Type *ty) {
    switch (ty->op) {
    case FLOAT:
    case INT:
    case UNSIGNED:
        return (ty->size << 10) + ty->op;
    case POINTER:
        return (voidptrtype->size << 10) + P;
    default:
        return other_type_suffix_code(ty);
    }
}
Type *type_for_suffix_size(int suffix, int size);
int is_variadic(Type *ty);
int has_prototype(Type *ty);
void initialize_types(int argc, char *argv[]);

// The ten metric options, in record order.  Each metric is named in
// diagnostics as a C type; `ordered` marks the integer metrics whose sizes
// must not decrease from one row to the next.
struct MetricOption {
    const char *prefix;  // the option text before its three numbers
    TypeMetric Target::*metric;
    const char *type_name;
    bool ordered;
};
extern const MetricOption targetmetrics[10];
void remove_types_at_level(int level);

// Type printing and the "-P" declaration listing.
void print_type_words(Type *ty, FILE *f);
const char *declarator_text(Type *ty, const char *name);
void print_declaration(Symbol *p, Type *ty);
void print_prototype(Symbol *f, Symbol *callee[]);

// --------------------------------------------------------- output: formatter
// Standard output goes through a buffer of the formatter's own, filled by
// inline copies and handed to stdout in large writes when it fills and at
// output_flush (and at exit).  Everything written to standard output goes
// through here, never through stdio directly, so that it stays in order.
struct OutputBuffer {
    char *next;  // where the next byte goes
    char *end;   // just past the buffer; next == end before the first write
};
extern OutputBuffer output_buffer;

void output_write_slow(const char *p, size_t n);
// Hands the buffered text to stdout, where a failed write shows in
// ferror(stdout) when the driver flushes and closes it.
void output_flush();

inline void output_write(const char *p, size_t n) {
    if (n < (size_t)(output_buffer.end - output_buffer.next)) {
        memcpy(output_buffer.next, p, n);
        output_buffer.next += n;
    } else
        output_write_slow(p, n);
}

inline void output_char(char c) {
    if (output_buffer.next != output_buffer.end)
        *output_buffer.next++ = c;
    else
        output_write_slow(&c, 1);
}

inline void output_string(const char *s) { output_write(s, strlen(s)); }

// Writes the n bytes at p, n at most OUTPUT_BLOCK, where p may be read for
// OUTPUT_BLOCK bytes: one block copy of a fixed size, while the buffer has
// room for a whole block, writes short literal text cheaper than a copy of
// its exact length.
enum { OUTPUT_BLOCK = 16 };
inline void output_short(const char *p, size_t n) {
    if ((size_t)(output_buffer.end - output_buffer.next) > OUTPUT_BLOCK) {
        memcpy(output_buffer.next, p, OUTPUT_BLOCK);
        output_buffer.next += n;
    } else
        output_write(p, n);
}

// Writes n in decimal, with a "-" when it is negative.
void output_decimal(long long n);
// Writes n in hexadecimal, without a "0x".
void output_hex(unsigned n);
// The lines that data definitions, labels and prologues write most, without
// a format to scan: the text before, n in decimal or in hexadecimal or a
// name, and the text after, such as ".long 5\n" or ".globl main\n".
inline void output_decimal_line(const char *before, long long n, const char *after) {
    output_string(before);
    output_decimal(n);
    output_string(after);
}
inline void output_hex_line(const char *before, unsigned n, const char *after) {
    output_string(before);
    output_hex(n);
    output_string(after);
}
inline void output_name_line(const char *before, const char *name, const char *after) {
    output_string(before);
    output_string(name);
    output_string(after);
}
// Writes each of the n bytes at s on a line of its own: the directive's
// text, then the byte's value from 0 to 255 in decimal.
void output_byte_lines(const char *directive, int n, const char *s);

void print_to_stream(FILE *f, const char *fmt, ...);
void print_to_output(const char *fmt, ...);
const char *format_to_interned_string(const char *fmt, ...);
void format_core(FILE *f, char *buffer, const char *fmt, va_list ap);

// ------------------------------------------------------- error: diagnostics
extern int errcnt;

void report_error(const char *fmt, ...);
void report_warning(const char *fmt, ...);
[[noreturn]] void report_fatal(const char *routine, const char *fmt, int value);
int expect_token(int token);
void expect_or_skip(int token, const char set[]);
void skip_to(int token, const char set[]);
void echo_token(void);

// ------------------------------------------------------ input: input buffer
extern unsigned char *cp;          // the scan pointer
extern unsigned char *buffer_end;  // the sentinel newline
extern unsigned char *line_start;
extern int read_count;
extern unsigned current_line;
extern const char *current_file;
extern const char *first_file;

void initialize_input(int argc, char *argv[]);
void fill_buffer(void);
void next_line(void);
// Called with cp on the first character of a line that has been counted:
// consumes its leading blanks and tabs and any control lines from there on,
// as next_line does after counting a line.
void finish_line_start(void);
// Copies the last bytes of text, as many as the buffer holds before cp, so
// that they end at cp, and returns where the copy begins.  The lexer uses it
// for a constant gathered across refills, whose text must run up to cp.
unsigned char *place_text_before_cp(const unsigned char *text, unsigned long len);

// --------------------------------------------------------------- lex: lexer
extern int t;
extern Symbol *tsym;
extern const char *token_text;
extern SourcePos token_pos;
extern Symbol token_value;
extern const char *const token_names[128];
extern const char token_kinds[128];
extern const unsigned char char_class[256];

int next_token(void);
int peek_next_char(void);

// ---------------------------------------------------------- main: the driver
extern int debug_level;
extern int crossref;
extern int strict_level;
extern int print_decls;
extern int no_warnings;
extern float switch_density;
extern int error_limit;
extern const char *line_prefix;
extern Symbol *null_check_function;
extern Symbol *pointer_check_function;

void read_driver_options(int argc, char *argv[]);

// ----------------------------------------------------- startup: start-up
void initialize_front_end(int argc, char *argv[]);

// --------------------------------------------------------------- tree: trees
struct Tree {
    int op;          // operator without size
    int depth;       // 1 + the larger depth of the kids, as new_tree made it
    Type *type;
    Tree *kids[2];
    Node *node;      // the DAG node made from the tree
    union {
        Symbol *sym;
        Value value;
        Field *field;
    } u;
};

struct PrintId {
    int printed;
    void *tree;
};

extern int tree_arena;
extern const char *const operator_names[LAST_GENERIC_INDEX];
extern const char *const suffix_names[16];

const char *operator_name(int op);
Tree *new_tree(int op, Type *ty, Tree *left, Tree *right);
Tree *parse_in_arena(Tree *(*parse)(int), int token, int arena);
Tree *reduce_to_effects(Tree *p);
int tree_print_id(void *p);
PrintId *tree_print_entry(int id);

// ------------------------------------------------ simp: constant folding
extern int constant_required;
extern int explicit_cast;

Tree *fold_tree(int op, Type *ty, Tree *l, Tree *r);
Tree *constant_expression(int stop);
// The constant, before its conversion to int, is left in *constant when
// constant is not null (null when the expression is no integer constant).
int integer_constant_expression(int stop, int dflt, Tree **constant = nullptr);
Tree *address_plus_constant(Tree *e, int n, Type *ty);
int power_of_two_log(unsigned long long u);
// Range checks of constant operations: nonzero when the result may be
// folded; required is the constant_required count to apply.
// The integer checks take the limits of a type; negations wrap in 64 bits
// when they exceed the 32-bit range, else in 32 bits.
int sum_fits_int(long long x, long long y, long long min, long long max, int required);
int difference_fits_int(long long x, long long y, long long min, long long max, int required);
int product_fits_int(long long x, long long y, long long min, long long max, int required);
int quotient_fits_int(long long x, long long y, long long min, long long max, int required);
int sum_fits_double(double x, double y, double min, double max, int required);
int difference_fits_double(double x, double y, double min, double max, int required);
int product_fits_double(double x, double y, double min, double max, int required);
int quotient_fits_double(double x, double y, double min, double max, int required);

// ------------------------------------------------- enode: operator semantics
typedef Tree *(*TreeBuilder)(int op, Tree *l, Tree *r);

extern TreeBuilder operator_builders[128];
extern const int token_operator[128];

Tree *integer_operator_tree(int op, Tree *l, Tree *r);
Tree *shift_tree(int op, Tree *l, Tree *r);
Tree *multiply_tree(int op, Tree *l, Tree *r);
Tree *add_tree(int op, Tree *l, Tree *r);
Tree *subtract_tree(int op, Tree *l, Tree *r);
Tree *relational_tree(int op, Tree *l, Tree *r);
Tree *equality_tree(int op, Tree *l, Tree *r);
Tree *logical_tree(int op, Tree *l, Tree *r);
Tree *assignment_tree(int op, Tree *l, Tree *r);
Tree *conditional_tree(Tree *e, Tree *l, Tree *r);
Tree *compound_assignment_tree(int token, Tree *l, Tree *r);
Tree *symbol_assignment_tree(Symbol *p, Tree *e);
Tree *cast_tree(Tree *p, Type *ty);
Type *arithmetic_result_type(Type *t1, Type *t2);
Type *widened_type(Type *ty);
Type *assignment_type(Type *ty, Tree *e);
int is_null_pointer_constant(Tree *p);
int compatible_pointers(Type *t1, Type *t2);
Tree *constant_tree(Type *ty, ...);
Tree *wide_constant_tree(Type *ty, unsigned long long v);
int value_bits(Type *ty);
unsigned long long value_bits_of(Tree *p);
Tree *integer_constant_tree(int n, Type *ty);
Tree *retype_tree(Tree *p, Type *ty);
void operand_type_error(int op, Tree *l, Tree *r);

// ----------------------------------------------------- expr: expressions
extern float ref_weight;

Tree *comma_expression(int tok);
Tree *expression_for_effect(int tok);
Tree *assignment_expression(int tok);
Tree *conditional_expression(void);
Tree *binary_expression(int k);
Tree *unary_expression(void);
Tree *postfix_expression(Tree *p);
Tree *primary_expression(void);
Tree *symbol_tree(Symbol *p);
Tree *field_tree(Tree *p, const char *name);
Tree *address_tree(Tree *p);
Tree *lvalue_tree(Tree *p);
Tree *indirection_tree(Tree *p);
Tree *decay_tree(Tree *p);
Tree *value_tree(Tree *p);
Tree *condition_tree(Tree *p);
// The tree whose value p yields, below any RIGHT trees.  Most trees are no
// RIGHT tree, and cost no call.
Tree *rightmost_of_right(Tree *p);
inline Tree *rightmost_tree(Tree *p) {
    if (p != nullptr && generic(p->op) == RIGHT)
        return rightmost_of_right(p);
    assert(p);
    return p;
}

// Calls and pointer checks.
Tree *call_expression(Tree *f, Type *fty, SourcePos pos);
Tree *call_tree(Tree *f, Type *ty, Tree *args, Symbol *t3);
Tree *named_call_tree(Symbol *func, Type *ty, ...);
int contains_call(Tree *p);
int is_struct_call_result(Tree *p);
const char *function_designation(Tree *f);
Tree *check_call_tree(Type *pty, Symbol *func, Tree *p, Tree *e);
Tree *null_check_tree(Tree *p);

// ------------------------------------------------------ decl: declarations
typedef Symbol *(*Declarer)(int sclass, const char *name, Type *ty,
                            SourcePos *pos);

extern Symbol *current_function;
extern Symbol *retv;
extern List *autos;
extern List *registers;
extern int nregs;

void parse_translation_unit(void);
void parse_declaration(Declarer declare);
Symbol *declare_global(int sclass, const char *name, Type *ty,
                       SourcePos *pos);
Symbol *declare_local(int sclass, const char *name, Type *ty,
                      SourcePos *pos);
Symbol *declare_parameter(int sclass, const char *name, Type *ty,
                          SourcePos *pos);
void initialize_global(Symbol *p, int forced);
void define_global_in_segment(Symbol *p, int seg);
void finalize_unit(void);
Type *parse_specifiers(int *sclass_out);
Type *parse_declarator(Type *base, const char **id_out, Symbol ***params_out,
                       int abstract);
Type *parse_type_name(void);
Type *parse_declarator_nodes(const char **id_out, Symbol ***params_out,
                             int abstract);
Type *new_declarator_node(int op, Type *next);
Symbol **parse_parameters(Type *fty);
void close_parameters(Symbol **params);
Type *parse_struct_specifier(int op);
Type *parse_enum_specifier(void);
void parse_members(Type *ty);
void layout_members(Type *ty);  // offsets, bit positions, size and alignment
void define_function(int sclass, const char *name, Type *ty,
                     Symbol *params[], SourcePos pos);
void check_symbol_at_scope_end(Symbol *p, void *datum);

// ------------------------------------------------------- stmt: statements
struct SwitchRecord {
    Symbol *sym;      // the symbol whose value selects the case
    int label;        // L of the switch
    Symbol *deflab;   // the default label symbol
    int ncases;
    int size;         // capacity of values and labels
    long long *values;  // sorted ascending
    Symbol **labels;  // parallel to values
};

void statement(int loop, SwitchRecord *swp, int lev);
void parse_compound_statement(int loop, SwitchRecord *swp, int lev);
void define_label(int lab);
void branch_to_label(int lab);
void define_point(SourcePos *pos);
Node *jump_node(int lab);
void equate_label(Symbol *old, Symbol *nw);
int labels_equated(Symbol *dst, Symbol *lprime);
void return_code(Tree *e);
Tree *test_expression(int tok);
int fold_for_test(Tree *init, Tree *test);
Symbol *local_address_in(Tree *e);
void switch_statement(int loop, int lab, int lev);
void add_case_label(SwitchRecord *swp, long long value, int lab);

// ------------------------------------------------------------ dag: DAGs
struct Node {
    short op;        // operator with suffix and size
    short count;     // number of parents
    Symbol *syms[3];
    Node *kids[2];
    Node *link;      // next root of the forest
    NodeGen x;
    Node *hash_next; // next node in the node table's bucket
};

// 0 when p's constant, or the frame offset of the variable p addresses,
// lies in [lo, hi], else 0x7fff.  The labellers ask it of most constants
// several times over, so it is here, in line, where the operator that the
// labeller has just dispatched on settles most of the tests.
inline int inrange(Node *p, int lo, int hi) {
    Symbol *s = p->syms[0];
    if (!s)
        return 0x7fff;
    int op = generic(p->op), suffix = optype(p->op);
    if (op == CNST && suffix == I)
        return s->u.c.value.ival >= lo && s->u.c.value.ival <= hi ? 0 : 0x7fff;
    if (op == CNST && suffix == U)
        return s->u.c.value.uval >= (unsigned)lo && s->u.c.value.uval <= (unsigned)hi ? 0 : 0x7fff;
    if (op == CNST && suffix == P)
        return s->u.c.value.pval == nullptr && lo <= 0 && hi >= 0 ? 0 : 0x7fff;
    if ((op == ADDRF || op == ADDRL) && suffix == P)
        return s->x.offset >= lo && s->x.offset <= hi ? 0 : 0x7fff;
    return 0x7fff;
}

extern Node *forest;
extern int node_count;  // nodes in the node table since it was last emptied

Node *make_node(int op, Node *left, Node *right, Symbol *sym);
Node *find_or_make_node(int op, Node *left, Node *right, Symbol *sym);
void reset_node_table(void);
void kill_loads(Symbol *sym);
void append_root(Node *p);
void remove_last_root(void);
void label_node(int lab);
Node *tree_to_dag(Tree *tp, int tlab, int flab);
void flush_tree_to_code(Tree *tp, int tlab, int flab);
Tree *constant_to_static(Tree *tp);
Node *undag_forest(Node *list);
void print_dag(Node *p, int fd);

// The code list of the current function.
enum {
    CODE_BLOCKBEG = 0, CODE_BLOCKEND = 1, CODE_LOCAL = 2, CODE_ADDRESS = 3,
    CODE_POINT = 4, CODE_LABEL = 5, CODE_START = 6, CODE_FOREST = 7,
    CODE_JUMP = 8, CODE_SWITCH = 9
};

struct CodeEntry {
    int kind;
    CodeEntry *prev;
    CodeEntry *next;
    union {
        struct {
            int level;
            Symbol **locals;
            Table *identifiers;
            Table *types;
            FrameMark x;
        } block;
        CodeEntry *begin;
        Symbol *local;
        struct {
            Symbol *sym;
            Symbol *base;
            int offset;
        } address;
        struct {
            SourcePos pos;
            int number;
        } point;
        Node *forest;
        struct {
            Symbol *sym;
            Symbol *table;
            Symbol *deflab;
            int size;
            long long *values;
            Symbol **labels;
        } sw;
    } u;
};

extern CodeEntry code_start;
extern CodeEntry *code_last;

CodeEntry *new_code_entry(int kind);
int is_reachable(int kind);
// Called by every change to the code list other than new_code_entry's.
void forget_code_walk(void);
void add_local(Symbol *p);
Symbol *equated(Symbol *label);
void generate_code_list(Symbol *caller[], Symbol *callee[]);
void emitcode(void);

// ------------------------------------------------------ init: initializers
extern int current_segment;

void switch_segment(int seg);
void define_pointer(Symbol *p);
Type *parse_initializer(Type *ty, int lev);
int emit_constant_initializer(Tree *e, int emit);

// ------------------------------------------- prof, profio, trace: instrumentation
extern int profile_calls;
extern int point_count;

void profiling_option(const char *arg);
void tracing_option(const char *arg);
int read_profile_file(const char *name);
int profile_function_count(const char *name, const char *file);
int profile_point_count(const char *file, int column, int line);
int profile_file_index(const char *name);
int pad_to_alignment(int n, int align);

#endif
