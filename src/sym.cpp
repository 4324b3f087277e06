// Symbol tables.  A table is one scope level with buckets keyed by the
// address of an interned name, so lookup never hashes or compares text.  A
// nested table begins its newest-symbol chain at its outer table's newest
// symbol; walking the chain from any table therefore meets the symbols of
// every enclosing level, newest first.  Constants live in one table keyed by
// value, labels in a per-function table keyed by number; generated statics
// and temporaries live in no table at all.
//
// A block's table has 32 buckets, a function's label tables 64: block
// tables are made for most blocks, and clearing 256 heads cost more than
// their few lookups save, since identifiers are found through bindings;
// label tables are made twice for every function, and most functions have
// few labels.  find_typedef_for_type still walks a block's table in the
// order of 256 buckets.  The file-scope tables hold every external name and
// constant of the unit, thousands in a large one, so they have 4096 buckets
// and a lookup stays one short chain per table.  (No
// more: a name's bucket comes from the low bits of its address, and only
// the bits within a page stay the same from run to run, so that the walk
// of find_typedef_for_type is repeatable.)
#include "ansic.h"

#include <climits>
#include <cmath>

namespace {

constexpr unsigned FILE_BUCKETS = 4096, BLOCK_BUCKETS = 256, SCOPE_BUCKETS = 32,
                   LABEL_BUCKETS = 64;

// The file-scope tables live as long as the run, so they are static records.
TableEntry *constants_heads[FILE_BUCKETS], *externals_heads[FILE_BUCKETS],
    *globals_heads[FILE_BUCKETS], *types_heads[FILE_BUCKETS];
Table constants_record = {CONSTANTS, nullptr, constants_heads, FILE_BUCKETS - 1, nullptr};
Table externals_record = {GLOBAL, nullptr, externals_heads, FILE_BUCKETS - 1, nullptr};
Table globals_record = {GLOBAL, nullptr, globals_heads, FILE_BUCKETS - 1, nullptr};
Table types_record = {GLOBAL, nullptr, types_heads, FILE_BUCKETS - 1, nullptr};

inline unsigned name_bucket(const char *name, const Table *tp) {
    return (unsigned)((uintptr_t)name & tp->mask);
}

// Makes p the newest symbol of tp and the head of bucket h.
void link_entry(TableEntry *p, Table *tp, unsigned h) {
    p->sym.prevsym = tp->lastsym;
    tp->lastsym = &p->sym;
    p->bucket_next = tp->buckets[h];
    tp->buckets[h] = p;
}

// Compatible types have the same operators level by level, down to a
// function or to a type compatible only with itself.  A key made of those
// operators and that type is the same for compatible types, so constants
// that may match share a bucket and most others do not: the null pointers
// of a thousand structure types need not share one chain.
uint64_t compatible_type_key(Type *ty) {
    uint64_t k = 0;
    for (;; ty = ty->type) {
        k = k * 32 + (unsigned)ty->op;
        switch (ty->op) {
        case POINTER:
        case CONST:
        case VOLATILE:
        case CONST + VOLATILE:
        case ARRAY:
            continue;
        case FUNCTION:
            return k;
        default:
            return k ^ (uint64_t)(uintptr_t)ty;
        }
    }
}

// A constant's bucket mixes all bits of the member its type uses (the low
// word of most doubles is 0, and pointers differ mostly above their low
// bits; an integer constant of up to 4 bytes counts its 32 bits) with the
// key of its type.
unsigned value_bucket(Type *ty, const Value &v, const Table *tp) {
    uint64_t bits;
    if (ty->op == FLOAT)
        memcpy(&bits, &v.dval, sizeof bits);
    else if (ty->op == POINTER || ty->op == ARRAY || ty->op == FUNCTION)
        bits = (uint64_t)(uintptr_t)v.pval;
    else
        bits = ty->size > 4 ? v.uval : v.uval & 0xffffffffu;
    bits = (bits ^ compatible_type_key(ty)) * 0x9e3779b97f4a7c15u;
    return (unsigned)(bits >> 40) & tp->mask;
}

bool same_value(Type *ty, const Value &a, const Value &b) {
    switch (ty->op) {
    case FLOAT:
        // 0.0 and -0.0 compare equal as doubles but are distinct constants.
        if (a.dval == 0.0)
            return b.dval == 0.0 && std::signbit(a.dval) == std::signbit(b.dval);
        return a.dval == b.dval;
    case INT:
        return a.ival == b.ival;
    case UNSIGNED:
        return a.uval == b.uval;
    case POINTER:
    case ARRAY:
    case FUNCTION:
        return a.pval == b.pval;
    default:
        assert(0);
        return false;
    }
}

}  // namespace

int level = GLOBAL;
Table *constants_table = &constants_record;
Table *externals_table = &externals_record;
Table *globals_table = &globals_record;
Table *identifiers_table = &globals_record;
Table *types_table = &types_record;
Table *labels_table;
Table *stmt_labels_table;
int temp_counter;
int label_counter = 1;
List *locus_positions;
List *locus_symbols;

namespace {

// The names declared in blocks.  Walking one bucket of every enclosing table
// would make each identifier cost as much as the depth of blocks around it,
// so each symbol installed in a block's identifier table is also pushed as a
// binding, on the stack of all bindings and on the chain of its name's slot.
// A lookup from the innermost identifier table walks that one chain, newest
// binding first, and then the file scope.  The innermost scope's bindings are
// always the newest, so closing it pops them off the top of the stack.
struct Binding {
    Symbol *sym;
    Table *table;        // the block table that holds sym
    Binding *slot_next;  // the next older binding of the same slot
    Binding *below;      // the binding pushed before this one
};

constexpr unsigned BINDING_SLOTS = 1024;
Binding *binding_slots[BINDING_SLOTS];
Binding *binding_top;
Binding *free_bindings;

unsigned binding_slot(const char *name) {
    return (unsigned)(((uintptr_t)name * 0x9e3779b97f4a7c15u) >> 40) & (BINDING_SLOTS - 1);
}

void push_binding(Symbol *sym, Table *tp) {
    Binding *b = free_bindings;
    if (b != nullptr)
        free_bindings = b->below;
    else
        b = (Binding *)arena_allocate(sizeof *b, ARENA_PERM);
    unsigned h = binding_slot(sym->name);
    *b = {sym, tp, binding_slots[h], binding_top};
    binding_slots[h] = b;
    binding_top = b;
}

void pop_bindings(Table *tp) {
    while (binding_top != nullptr && binding_top->table == tp) {
        Binding *b = binding_top;
        unsigned h = binding_slot(b->sym->name);
        assert(binding_slots[h] == b);
        binding_slots[h] = b->slot_next;
        binding_top = b->below;
        b->below = free_bindings;
        free_bindings = b;
    }
}

Table *new_table(int arena, unsigned nbuckets) {
    Table *tp = arena_new<Table>(arena);
    tp->buckets = (TableEntry **)arena_allocate(nbuckets * sizeof(TableEntry *), arena);
    memset((void *)tp->buckets, 0, nbuckets * sizeof(TableEntry *));
    tp->mask = nbuckets - 1;
    return tp;
}

}  // namespace

Table *new_symbol_table(Table *outer, int lev) {
    Table *tp = new_table(ARENA_FUNC, lev == LABELS ? LABEL_BUCKETS : SCOPE_BUCKETS);
    tp->outer = outer;
    tp->level = lev;
    if (outer != nullptr)
        tp->lastsym = outer->lastsym;
    return tp;
}

Table *alloc_symbol_table(int arena) {
    return new_table(arena, BLOCK_BUCKETS);
}

Symbol *install_symbol(const char *name, Table **tpp, int lev, int arena) {
    Table *tp = *tpp;
    if (lev > 0 && tp->level < lev)
        tp = *tpp = new_symbol_table(tp, lev);
    else
        assert(lev == 0 || lev >= tp->level);
    TableEntry *p = arena_new<TableEntry>(arena);
    p->sym.name = name;
    p->sym.scope = lev;
    link_entry(p, tp, name_bucket(name, tp));
    if (tpp == &identifiers_table && tp->level > GLOBAL)
        push_binding(&p->sym, tp);
    return &p->sym;
}

Symbol *lookup_symbol(const char *name, Table *tp) {
    assert(tp);
    if (tp == identifiers_table && tp->level > GLOBAL) {
        for (Binding *b = binding_slots[binding_slot(name)]; b != nullptr; b = b->slot_next)
            if (b->sym->name == name)
                return b->sym;
        tp = &globals_record;
    }
    do
        for (TableEntry *p = tp->buckets[name_bucket(name, tp)]; p != nullptr;
             p = p->bucket_next)
            if (p->sym.name == name)
                return &p->sym;
    while ((tp = tp->outer) != nullptr);
    return nullptr;
}

Symbol *move_symbol(const char *name, Table *from, Table *to) {
    TableEntry **q = &from->buckets[name_bucket(name, from)];
    while (*q != nullptr && (*q)->sym.name != name)
        q = &(*q)->bucket_next;
    assert(*q);
    TableEntry *p = *q;
    *q = p->bucket_next;
    Symbol **r = &from->lastsym;
    while (*r != nullptr && *r != &p->sym)
        r = &(*r)->prevsym;
    assert(*r == &p->sym);
    *r = p->sym.prevsym;
    link_entry(p, to, name_bucket(name, to));
    return &p->sym;
}

void enter_scope(void) {
    if (++level == LOCAL)
        temp_counter = 0;
}

void exit_scope(void) {
    remove_types_at_level(level);
    if (types_table->level == level)
        types_table = types_table->outer;
    if (identifiers_table->level == level) {
        if (strict_level >= 2) {
            int n = 0;
            for (Symbol *p = identifiers_table->lastsym; p != nullptr && p->scope == level;
                 p = p->prevsym)
                if (++n == 128) {
                    report_warning("more than 127 identifiers declared in a block\n");
                    break;
                }
        }
        pop_bindings(identifiers_table);
        identifiers_table = identifiers_table->outer;
    }
    assert(level >= GLOBAL);
    level--;
}

void for_each_symbol_at_level(Table *tp, int lev, void (*apply)(Symbol *, void *),
                              void *datum) {
    assert(tp);
    while (tp != nullptr && tp->level > lev)
        tp = tp->outer;
    if (tp == nullptr || tp->level != lev)
        return;
    SourcePos saved = token_pos;
    for (Symbol *p = tp->lastsym; p != nullptr && p->scope == lev; p = p->prevsym) {
        token_pos = p->src;
        apply(p, datum);
    }
    token_pos = saved;
}

// A table of fewer than 256 buckets is walked as if it had 256: bucket i of
// those is the subsequence of the entries of chain i & mask whose names'
// addresses end in i, newest first as in a chain of its own.
Symbol *find_typedef_for_type(Type *ty) {
    for (Table *tp = identifiers_table; tp != nullptr; tp = tp->outer) {
        unsigned last = tp->mask < 255 ? 255 : tp->mask;
        for (unsigned i = 0; i <= last; i++)
            for (TableEntry *p = tp->buckets[i & tp->mask]; p != nullptr; p = p->bucket_next)
                if (((uintptr_t)p->sym.name & last) == i && p->sym.type == ty &&
                    p->sym.sclass == TYPEDEF)
                    return &p->sym;
    }
    return nullptr;
}

Symbol *table_last_symbol(Table *tp) {
    return tp->lastsym;
}

// Constants are shared by type and value.  A constant of a type whose
// constants live in memory is named by the target only when its static copy
// is made, so it is not announced here.
// Small int constants are asked for over and over (sizes, offsets, loop
// bounds), so they are kept once found.  An int constant is matched only by
// the int type itself, so the one found stays the one found (for as long as
// the int type stays the same record).
static Symbol *small_ints[256];

Symbol *find_or_make_constant(Type *ty, Value v) {
    ty = unqual(ty);
    bool is_small = ty == inttype && v.uval < NELEMS(small_ints);
    if (is_small && small_ints[v.uval] != nullptr && small_ints[v.uval]->type == inttype)
        return small_ints[v.uval];
    unsigned h = value_bucket(ty, v, constants_table);
    for (TableEntry *p = constants_table->buckets[h]; p != nullptr; p = p->bucket_next)
        if ((p->sym.type == ty ||
             (p->sym.type->op == ty->op && types_compatible(ty, p->sym.type, 1))) &&
            same_value(ty, v, p->sym.u.c.value)) {
            if (is_small)
                small_ints[v.uval] = &p->sym;
            return &p->sym;
        }
    TableEntry *p = arena_new<TableEntry>(ARENA_PERM);
    p->sym.name = constant_to_text(ty, v);
    p->sym.scope = CONSTANTS;
    p->sym.type = ty;
    p->sym.sclass = STATIC;
    p->sym.u.c.value = v;
    link_entry(p, constants_table, h);
    // A function type's u holds its prototype data, not a symbol.
    Symbol *tsym_of_type = ty->op == FUNCTION ? nullptr : ty->u.sym;
    if (tsym_of_type != nullptr && !tsym_of_type->addressed)
        IR->namesymbol(&p->sym);
    p->sym.defined = 1;
    if (is_small)
        small_ints[v.uval] = &p->sym;
    return &p->sym;
}

// The code generator and the back ends print these constants (sizes,
// offsets) by name, so each gets one even when int constants otherwise
// live in memory and go unnamed.
Symbol *int_constant_symbol(int n) {
    // The kept small constants are looked at here first, without a call.
    Symbol *p = n >= 0 && n < NELEMS(small_ints) ? small_ints[n] : nullptr;
    if (p == nullptr || p->type != inttype) {
        Value v = {};
        v.ival = n;
        p = find_or_make_constant(inttype, v);
    }
    if (p->x.name == nullptr)
        IR->namesymbol(p);
    return p;
}

Symbol *string_constant_symbol(const char *text) {
    Type *ty = array_type(chartype, (int)strlen(text) + 1, 0);
    Value v = {};
    v.pval = (void *)text;
    Symbol *p = find_or_make_constant(ty, v);
    if (p->u.c.loc == nullptr)
        p->u.c.loc = new_generated_symbol(STATIC, p->type, GLOBAL);
    return p;
}

// A label's name is the text of its number in the function arena, not an
// interned string: labels die with their function, and a unit has one name
// per label, more than all its other names together.
Symbol *find_or_make_label(int number) {
    assert(labels_table);
    unsigned h = (unsigned)number & labels_table->mask;
    for (TableEntry *p = labels_table->buckets[h]; p != nullptr; p = p->bucket_next)
        if (p->sym.u.l.label == number)
            return &p->sym;
    TableEntry *p = arena_new<TableEntry>(ARENA_FUNC);
    p->sym.name = arena_decimal(number, ARENA_FUNC);
    p->sym.scope = LABELS;
    p->sym.generated = 1;
    p->sym.u.l.label = number;
    link_entry(p, labels_table, h);
    IR->namesymbol(&p->sym);
    return &p->sym;
}

int reserve_label_numbers(int n) {
    int first = label_counter;
    label_counter += n;
    return first;
}

Symbol *new_generated_symbol(int sclass, Type *ty, int lev) {
    Symbol *p = arena_new<Symbol>(lev > PARAM ? ARENA_FUNC : ARENA_PERM);
    p->name = intern_decimal(reserve_label_numbers(1));
    p->scope = lev;
    p->sclass = sclass;
    p->type = ty;
    p->generated = 1;
    if (lev == GLOBAL)
        IR->namesymbol(p);
    return p;
}

Symbol *new_temporary(int sclass, Type *ty) {
    Symbol *p = arena_new<Symbol>(ARENA_FUNC);
    p->name = intern_decimal(++temp_counter);
    p->scope = level < LOCAL ? LOCAL : level;
    p->sclass = sclass;
    p->type = ty;
    p->temporary = 1;
    p->generated = 1;
    return p;
}

Symbol *new_temporary_local(int sclass, int suffix, int size) {
    Symbol *p = new_temporary(sclass, type_for_suffix_size(suffix, size));
    IR->local(p);
    p->defined = 1;
    return p;
}

Symbol *make_named_symbol(int sclass, const char *name, Type *ty) {
    name = intern_c_string(name);
    Symbol *p;
    if (sclass == EXTERN)
        p = install_symbol(name, &globals_table, GLOBAL, ARENA_PERM);
    else {
        p = arena_new<Symbol>(ARENA_PERM);
        p->name = name;
        p->scope = GLOBAL;
    }
    p->sclass = sclass;
    p->type = ty;
    IR->namesymbol(p);
    p->defined = 1;
    return p;
}

void record_symbol_use(Symbol *p, SourcePos *pos) {
    SourcePos *copy = arena_new<SourcePos>(ARENA_PERM);
    *copy = *pos;
    p->use_list = list_append(copy, p->use_list);
}

void record_locus(Table *tp, SourcePos *pos) {
    locus_positions = list_append(pos, locus_positions);
    locus_symbols = list_append(tp->lastsym, locus_symbols);
}

const char *constant_to_text(Type *ty, Value v) {
    ty = unqual(ty);
    switch (ty->op) {
    case INT:
        if (v.ival < INT_MIN || v.ival > INT_MAX) {
            char buf[24];
            snprintf(buf, sizeof buf, "%lld", v.ival);
            return intern_c_string(buf);
        }
        return intern_decimal((int)v.ival);
    case UNSIGNED:
        if (v.uval > 0xffffffffu) {
            char buf[24];
            snprintf(buf, sizeof buf, "0x%llx", v.uval);
            return intern_c_string(buf);
        }
        return format_to_interned_string((v.uval & 0xffff8000u) != 0 ? "0x%X" : "%U",
                                         (unsigned)v.uval);
    case FLOAT:
        return format_to_interned_string("%g", v.dval);
    case ARRAY:
        if (ty->type == chartype || ty->type == signedchartype || ty->type == unsignedchartype)
            return (const char *)v.pval;
        return format_to_interned_string("%p", v.pval);
    case POINTER:
    case FUNCTION:
        return format_to_interned_string("%p", v.pval);
    default:
        assert(0);
        return nullptr;
    }
}
