// Types.  Every type is a Type record made by a few constructors and shared
// through one hash table, so that structurally equal types are one record
// and type identity is a pointer comparison; function types and arrays
// without a size are always new records.  The basic types are made once at
// start-up from the selected target's metrics, after the type options have
// rewritten them.  The second half of the file prints types: in words for
// diagnostics (%t) and as C declarators for the "-P" listing.
#include "ansic.h"

Type *chartype, *doubletype, *floattype, *inttype, *longdoubletype;
Type *longtype, *longlongtype, *shorttype, *signedchartype;
Type *unsignedchartype, *unsignedlongtype, *unsignedshorttype;
Type *unsignedtype, *unsignedlonglongtype, *voidtype;
Type *voidptrtype, *funcptrtype, *charptrtype;
Type *unsignedptrtype, *signedptrtype, *widechar;
Symbol *pointer_symbol;

// The type options, in the order they are tried.
const MetricOption targetmetrics[10] = {
    {"-charmetric=", &Target::charmetric, "char", true},
    {"-shortmetric=", &Target::shortmetric, "short", true},
    {"-intmetric=", &Target::intmetric, "int", true},
    {"-longmetric=", &Target::longmetric, "long", true},
    {"-longlongmetric=", &Target::longlongmetric, "long long", true},
    {"-floatmetric=", &Target::floatmetric, "float", false},
    {"-doublemetric=", &Target::doublemetric, "double", false},
    {"-longdoublemetric=", &Target::longdoublemetric, "long double", false},
    {"-ptrmetric=", &Target::ptrmetric, "pointer", false},
    {"-structmetric=", &Target::structmetric, "struct", false},
};

namespace {

// The table of shared types.  A large unit makes thousands of pointer,
// array and qualified types, so the table is wide and its hash mixes the
// operand's address; types that are never shared (functions, arrays of
// unknown size) are not entered at all, since no lookup could find them.
// The hash mixes the symbol too: every structure, union and enumeration
// type has no operand, and only its tag tells it from the others.
Type *type_buckets[4096];

inline unsigned type_bucket(int op, Type *ty, Symbol *sym) {
    uint64_t key = ((uint64_t)(uintptr_t)ty << 5) ^ (unsigned)op ^ ((uint64_t)(uintptr_t)sym << 17);
    return (unsigned)((key * 0x9e3779b97f4a7c15u) >> 52) & (NELEMS(type_buckets) - 1);
}

// The highest scope of any type symbol in the table since the last sweep;
// a scope exit below it needs no sweep.
int max_type_level;

constexpr int STRUCT_METRIC = 9;
static_assert(NELEMS(targetmetrics) == 10, "one row per metric of the target record");

// The operator encoding keeps a size in the bits above bit 9 of a 16-bit
// signed operator, so no basic type may be larger than this.
constexpr int MAX_METRIC_SIZE = 31;

inline bool is_generated_tag(const char *name) {
    return name[0] >= '1' && name[0] <= '9';
}

inline bool power_of_two(unsigned n) {
    return n != 0 && (n & (n - 1)) == 0;
}

// Scans one decimal number as the C library's %d does: blanks, an optional
// sign, at least one digit.  The value is kept modulo 2^32, which the caller
// then truncates to 8 bits, so no input overflows.
const char *scan_number(const char *s, unsigned *value) {
    while (*s == ' ' || (*s >= '\t' && *s <= '\r'))
        s++;
    bool negative = false;
    if (*s == '+' || *s == '-')
        negative = *s++ == '-';
    if (*s < '0' || *s > '9')
        return nullptr;
    unsigned n = 0;
    for (; *s >= '0' && *s <= '9'; s++)
        n = n * 10 + (unsigned)(*s - '0');
    *value = negative ? 0u - n : n;
    return s;
}

// Matches "<prefix>%d,%d,%d" against arg; text after the third number is
// ignored.  On a match the three numbers are written, each cut to 8 bits.
bool scan_metric(const char *arg, const char *prefix, TypeMetric *m) {
    size_t len = strlen(prefix);
    if (strncmp(arg, prefix, len) != 0)
        return false;
    unsigned v[3];
    const char *s = arg + len;
    for (int i = 0; i < 3; i++) {
        if (i > 0 && *s++ != ',')
            return false;
        s = scan_number(s, &v[i]);
        if (s == nullptr)
            return false;
    }
    m->size = (unsigned char)v[0];
    m->align = (unsigned char)v[1];
    m->memconst = (unsigned char)v[2];
    return true;
}

// Rejects metrics the compiler cannot honour: a basic type must have a size
// of 1 to MAX_METRIC_SIZE bytes and a power-of-two alignment that divides
// it, the structure alignment must be 0 or a power of two, and the integer
// sizes must not decrease from char to long long.  Each fault is reported
// with the option that caused it; a target record of our own that breaks
// these rules is an internal failure.  Returns the number of faults.
int check_metrics(const char *const given[]) {
    int faults = 0;
    auto report = [&](int i, const char *fmt, auto... args) {
        assert(given[i]);
        report_error("invalid option `%s': ", given[i]);
        print_to_stream(stderr, fmt, args...);
        faults++;
    };
    for (int i = 0; i < NELEMS(targetmetrics); i++) {
        const MetricOption &o = targetmetrics[i];
        TypeMetric m = IR->*o.metric;
        if (i == STRUCT_METRIC) {
            if (m.align != 0 && !power_of_two(m.align))
                report(i, "the alignment of %s (%d) is not a power of two\n", o.type_name,
                       (int)m.align);
        } else if (m.size < 1 || m.size > MAX_METRIC_SIZE)
            report(i, "the size of %s (%d) is not between 1 and %d\n", o.type_name,
                   (int)m.size, MAX_METRIC_SIZE);
        else if (!power_of_two(m.align))
            report(i, "the alignment of %s (%d) is not a power of two\n", o.type_name,
                   (int)m.align);
        else if (m.size % m.align != 0)
            report(i, "the size of %s (%d) is not a multiple of its alignment (%d)\n",
                   o.type_name, (int)m.size, (int)m.align);
    }
    // Sizes are compared only once each is valid on its own.
    for (int i = 1; faults == 0 && i < NELEMS(targetmetrics) && targetmetrics[i].ordered; i++) {
        const MetricOption &lo = targetmetrics[i - 1], &hi = targetmetrics[i];
        int losize = (IR->*lo.metric).size, hisize = (IR->*hi.metric).size;
        if (losize > hisize)
            report(given[i - 1] ? i - 1 : i, "%s (%d bytes) is larger than %s (%d bytes)\n",
                   lo.type_name, losize, hi.type_name, hisize);
    }
    return faults;
}

// The largest unsigned value of an integer of size bytes, as far as the
// 64-bit members of a Value hold it.
unsigned long long unsigned_max(int size) {
    return 8 * size < 64 ? (1ull << (8 * size)) - 1 : ~0ull;
}

void set_range(Symbol *p, int op, int size) {
    switch (op) {
    case FLOAT:
        p->u.range.max.dval = size == 4 ? 3.4028234663852886e+38 : 1.7976931348623157e+308;
        p->u.range.min.dval = -p->u.range.max.dval;
        break;
    case INT:
        p->u.range.max.ival = (long long)(unsigned_max(size) >> 1);
        p->u.range.min.ival = -p->u.range.max.ival - 1;
        break;
    case UNSIGNED:
        p->u.range.max.uval = unsigned_max(size);
        p->u.range.min.uval = 0;
        break;
    default:
        assert(0);
    }
}

// The first of the four types whose size and alignment are a pointer's.
Type *pointer_sized(Type *const candidates[4], int op) {
    for (int i = 0; i < 4; i++)
        if (candidates[i]->size == voidptrtype->size && candidates[i]->align == voidptrtype->align)
            return candidates[i];
    return make_type(op, nullptr, voidptrtype->size, voidptrtype->align, pointer_symbol);
}

// A null-terminated vector of n types in the permanent arena.
Type **new_prototype(int n) {
    Type **v = (Type **)arena_allocate_array((unsigned long)n + 1, sizeof(Type *), ARENA_PERM);
    v[n] = nullptr;
    return v;
}

}  // namespace

// ------------------------------------------------------------ construction

Type *make_type(int op, Type *ty, int size, int align, Symbol *sym) {
    unsigned h = type_bucket(op, ty, sym);
    bool shared = op != FUNCTION && (op != ARRAY || size > 0);
    if (shared)
        for (Type *tn = type_buckets[h]; tn != nullptr; tn = tn->hash_next)
            if (tn->op == op && tn->type == ty && tn->size == size && tn->align == align &&
                tn->u.sym == sym)
                return tn;
    Type *tn = arena_new<Type>(ARENA_PERM);
    tn->op = op;
    tn->type = ty;
    tn->size = size;
    tn->align = align;
    tn->u.sym = sym;
    if (shared) {
        tn->hash_next = type_buckets[h];
        type_buckets[h] = tn;
    }
    return tn;
}

Type *new_basic_type(int op, const char *name, TypeMetric metric) {
    Symbol *p = install_symbol(intern_c_string(name), &types_table, GLOBAL, ARENA_PERM);
    Type *ty = make_type(op, nullptr, metric.size, metric.align, p);
    assert(ty->align == 0 || ty->size % ty->align == 0);
    p->type = ty;
    p->addressed = metric.memconst & 1;
    set_range(p, op, metric.size);
    return ty;
}

void initialize_types(int argc, char *argv[]) {
    static bool done;
    if (done || IR == nullptr)
        return;
    done = true;
    const char *given[NELEMS(targetmetrics)] = {};
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        if (strncmp(arg, "-unsigned_char=", 15) == 0) {
            IR->unsigned_char = (unsigned char)arg[15] & 1;
            continue;
        }
        for (int k = 0; k < NELEMS(targetmetrics); k++)
            if (scan_metric(arg, targetmetrics[k].prefix, &(IR->*targetmetrics[k].metric))) {
                given[k] = arg;
                break;
            }
    }
    if (check_metrics(given) > 0)
        exit(1);
    chartype = new_basic_type(IR->unsigned_char ? UNSIGNED : INT, "char", IR->charmetric);
    doubletype = new_basic_type(FLOAT, "double", IR->doublemetric);
    floattype = new_basic_type(FLOAT, "float", IR->floatmetric);
    inttype = new_basic_type(INT, "int", IR->intmetric);
    longdoubletype = new_basic_type(FLOAT, "long double", IR->longdoublemetric);
    longtype = new_basic_type(INT, "long int", IR->longmetric);
    longlongtype = new_basic_type(INT, "long long int", IR->longlongmetric);
    shorttype = new_basic_type(INT, "short", IR->shortmetric);
    signedchartype = new_basic_type(INT, "signed char", IR->charmetric);
    unsignedchartype = new_basic_type(UNSIGNED, "unsigned char", IR->charmetric);
    unsignedlongtype = new_basic_type(UNSIGNED, "unsigned long", IR->longmetric);
    unsignedshorttype = new_basic_type(UNSIGNED, "unsigned short", IR->shortmetric);
    unsignedtype = new_basic_type(UNSIGNED, "unsigned int", IR->intmetric);
    unsignedlonglongtype = new_basic_type(UNSIGNED, "unsigned long long", IR->longlongmetric);
    {
        Symbol *p = install_symbol(intern_c_string("void"), &types_table, GLOBAL, ARENA_PERM);
        voidtype = make_type(VOID, nullptr, 0, 0, p);
        p->type = voidtype;
    }
    pointer_symbol = install_symbol(intern_c_string("T*"), &types_table, GLOBAL, ARENA_PERM);
    pointer_symbol->addressed = IR->ptrmetric.memconst & 1;
    pointer_symbol->u.range.min.uval = 0;
    pointer_symbol->u.range.max.uval = unsigned_max(IR->ptrmetric.size);
    voidptrtype = pointer_type(voidtype);
    funcptrtype = pointer_type(function_type(voidtype, nullptr, 1));
    charptrtype = pointer_type(chartype);
    Type *const unsigneds[4] = {unsignedshorttype, unsignedtype, unsignedlongtype,
                                unsignedlonglongtype};
    Type *const signeds[4] = {shorttype, inttype, longtype, longlongtype};
    unsignedptrtype = pointer_sized(unsigneds, UNSIGNED);
    signedptrtype = pointer_sized(signeds, INT);
    widechar = unsignedshorttype;
    for (int i = 0; i < argc; i++)
        if (strcmp(argv[i], "-wchar_t=unsigned_char") == 0)
            widechar = unsignedchartype;
        else if (strcmp(argv[i], "-wchar_t=unsigned_int") == 0)
            widechar = unsignedtype;
        else if (strcmp(argv[i], "-wchar_t=unsigned_short") == 0)
            widechar = unsignedshorttype;
}

// Every use of a variable asks for the type of its address, so the pointer
// types found last are kept by their operand's address.  A kept type is the
// one make_type would find, since it matches all that make_type compares and
// stays in the type table until a sweep, which forgets them all.
static Type *recent_pointer_types[256];

// Out of line, so that a kept type costs no saved registers.
[[gnu::noinline]] static Type *make_pointer_type(Type *ty) {
    return make_type(POINTER, ty, IR->ptrmetric.size, IR->ptrmetric.align, pointer_symbol);
}

Type *pointer_type(Type *ty) {
    Type *&slot = recent_pointer_types[((uintptr_t)ty * 0x9e3779b97f4a7c15u) >> 56];
    if (slot == nullptr || slot->type != ty || slot->size != IR->ptrmetric.size ||
        slot->align != IR->ptrmetric.align || slot->u.sym != pointer_symbol)
        slot = make_pointer_type(ty);
    return slot;
}

Type *array_type(Type *ty, int n, int align) {
    assert(ty);
    assert(n >= 0);
    if (isfunc(ty)) {
        report_error("illegal type `array of %t'\n", ty);
        return array_type(inttype, n, 0);
    }
    if (isarray(ty) && ty->size == 0)
        report_error("missing array size\n");
    if (ty->size == 0) {
        if (unqual(ty) == voidtype)
            report_error("illegal type `array of %t'\n", ty);
        else if (strict_level >= 2)
            report_warning("declaring type array of %t' is undefined\n", ty);
    } else if (n > 2147483647 / ty->size) {
        report_error("size of `array of %t' exceeds %d bytes\n", ty, 2147483647);
        n = 1;
    }
    return make_type(ARRAY, ty, n * ty->size, align != 0 ? align : ty->align, nullptr);
}

Type *function_type(Type *ty, Type **prototype, int oldstyle) {
    if (ty != nullptr && (isarray(ty) || isfunc(ty)))
        report_error("illegal return type `%t'\n", ty);
    ty = make_type(FUNCTION, ty, 0, 0, nullptr);
    ty->u.fn.prototype = prototype;
    ty->u.fn.oldstyle = oldstyle & 1;
    return ty;
}

Type *make_function_type(Type *ty, ...) {
    va_list ap;
    int n = 0;
    va_start(ap, ty);
    while (va_arg(ap, Type *) != nullptr)
        n++;
    va_end(ap);
    Type **v = new_prototype(n);
    va_start(ap, ty);
    for (int i = 0; i < n; i++)
        v[i] = va_arg(ap, Type *);
    va_end(ap);
    return function_type(ty, v, 0);
}

Type *qualify_type(int q, Type *ty) {
    if (isarray(ty))
        return make_type(ARRAY, qualify_type(q, ty->type), ty->size, ty->align, nullptr);
    if (isfunc(ty)) {
        report_warning("qualified function type ignored\n");
        return ty;
    }
    if ((q == CONST && isconst(ty)) || (q == VOLATILE && isvolatile(ty))) {
        report_error("illegal type `%k %t'\n", q, ty);
        return ty;
    }
    if (isqual(ty)) {
        q += ty->op;
        ty = ty->type;
    }
    return make_type(q, ty, ty->size, ty->align, nullptr);
}

Type *new_tagged_type(int op, const char *tag) {
    assert(tag);
    if (*tag == 0)
        tag = intern_decimal(reserve_label_numbers(1));
    else {
        Symbol *p = lookup_symbol(tag, types_table);
        if (p != nullptr && (p->scope == level || (p->scope == PARAM && level == PARAM + 1))) {
            if (p->type->op == op && !p->defined)
                return p->type;
            report_error("redefinition of `%s' previously defined at %w\n", p->name, &p->src);
        }
    }
    Symbol *p = install_symbol(tag, &types_table, level, ARENA_PERM);
    p->type = make_type(op, nullptr, 0, 0, p);
    if (p->scope > max_type_level)
        max_type_level = p->scope;
    p->src = token_pos;
    return p->type;
}

Field *new_struct_field(const char *name, Type *ty, Type *fieldtype) {
    Symbol *tag = unqual(ty)->u.sym;
    if (name == nullptr)
        name = intern_decimal(reserve_label_numbers(1));
    Field **q = &tag->u.s.fields;
    for (Field *p = *q; p != nullptr; q = &p->next_field, p = *q)
        if (p->name == name)
            report_error("duplicate field name `%s' in `%t'\n", name, ty);
    Field *p = arena_new<Field>(ARENA_PERM);
    *q = p;
    p->name = name;
    p->type = fieldtype;
    if (crossref) {
        if (tag->u.s.ftab == nullptr)
            tag->u.s.ftab = new_symbol_table(nullptr, level);
        install_symbol(name, &tag->u.s.ftab, 0, ARENA_PERM)->src = token_pos;
    }
    return p;
}

void remove_types_at_level(int lev) {
    if (max_type_level < lev)
        return;
    max_type_level = 0;
    memset(recent_pointer_types, 0, sizeof recent_pointer_types);
    for (Type **bucket = type_buckets; bucket < type_buckets + NELEMS(type_buckets); bucket++)
        for (Type **q = bucket; *q != nullptr;) {
            Type *tn = *q;
            // A function type's u holds its prototype data, not a symbol.
            Symbol *sym = tn->op == FUNCTION ? nullptr : tn->u.sym;
            if (sym != nullptr && sym->scope >= lev)
                *q = tn->hash_next;
            else {
                if (sym != nullptr && sym->scope > max_type_level)
                    max_type_level = sym->scope;
                q = &tn->hash_next;
            }
        }
}

// ------------------------------------------------------------------ queries

Type *function_return_type(Type *ty) {
    if (isfunc(ty))
        return unqual(ty)->type;
    report_error("type error: %s\n", "function expected");
    return inttype;
}

Type *array_to_pointer(Type *ty) {
    if (isarray(ty))
        return pointer_type(unqual(ty)->type);
    report_error("type error: %s\n", "array expected");
    return pointer_type(ty);
}

Type *pointee_type(Type *ty) {
    Type *r;
    if (isptr(ty))
        r = unqual(ty)->type;
    else {
        report_error("type error: %s\n", "pointer expected");
        r = ty;
    }
    // An enumeration whose list is still being read has no integer type yet.
    if (isenum(r) && unqual(r)->type != nullptr)
        return unqual(r)->type;
    return r;
}

Field *struct_field_list(Type *ty) {
    return unqual(ty)->u.sym->u.s.fields;
}

Field *find_field(const char *name, Field *first) {
    for (Field *p = first; p != nullptr; p = p->next_field)
        if (p->name == name)
            return p;
    return nullptr;
}

Field *field_reference(const char *name, Type *ty) {
    Symbol *tag = unqual(ty)->u.sym;
    Field *p = find_field(name, tag->u.s.fields);
    if (p != nullptr && crossref) {
        assert(tag->u.s.ftab);
        Symbol *q = lookup_symbol(name, tag->u.s.ftab);
        assert(q);
        record_symbol_use(q, &token_pos);
    }
    return p;
}

namespace {

// The types along one chain of a walk that must come back out the way it
// went in: a few levels in place, a deeper chain in the statement arena.
struct TypeChain {
    Type *local[32];
    Type **v = local;
    int n = 0;
    int cap = 32;

    void push(Type *ty) {
        if (n == cap) {
            Type **w = (Type **)arena_allocate_array(2UL * cap, sizeof(Type *), ARENA_STMT);
            memcpy(w, v, n * sizeof(Type *));
            v = w;
            cap *= 2;
        }
        v[n++] = ty;
    }
};

}  // namespace

// Whether an old-style declaration agrees with a prototype: only when every
// parameter type is its own promotion (an enumeration counts as its integer
// type) and the prototype is not variadic.
static bool prototype_matches_oldstyle(Type *fty, Type **proto) {
    if (is_variadic(fty))
        return false;
    for (; *proto != nullptr; proto++) {
        Type *ty = unqual(*proto);
        if (ty->op == ENUM && ty->type != nullptr)
            ty = ty->type;
        if (promote_type(ty) != ty)
            return false;
    }
    return true;
}

int types_compatible(Type *t1, Type *t2, int unsized_ok) {
    for (;;) {
        if (t1 == t2)
            return 1;
        if (t1->op != t2->op)
            return 0;
        switch (t1->op) {
        case INT:
        case UNSIGNED:
        case FLOAT:
        case STRUCT:
        case UNION:
        case ENUM:
            return 0;
        case POINTER:
        case CONST:
        case VOLATILE:
        case CONST + VOLATILE:
            t1 = t1->type;
            t2 = t2->type;
            unsized_ok = 1;
            continue;
        // A function or an array is tested at its own level first and then
        // continues with its return or element type, so that no depth of
        // nesting recurses.
        case FUNCTION: {
            Type **p1 = t1->u.fn.prototype, **p2 = t2->u.fn.prototype;
            if (p1 != p2) {
                if (p1 != nullptr && p2 != nullptr) {
                    for (; *p1 != nullptr && *p2 != nullptr; p1++, p2++)
                        if (!types_compatible(unqual(*p1), unqual(*p2), 1))
                            return 0;
                    if (*p1 != nullptr || *p2 != nullptr)
                        return 0;
                } else if (!(p1 != nullptr ? prototype_matches_oldstyle(t1, p1)
                                           : prototype_matches_oldstyle(t2, p2)))
                    return 0;
            }
            t1 = t1->type;
            t2 = t2->type;
            unsized_ok = 1;
            continue;
        }
        case ARRAY:
            if (t1->size != t2->size && ((t1->size != 0 && t2->size != 0) || !unsized_ok))
                return 0;
            t1 = t1->type;
            t2 = t2->type;
            unsized_ok = 1;
            continue;
        default:
            assert(0);
            return 0;
        }
    }
}

// The composite of two compatible types is built from the level where they
// meet outward.  The levels above it are kept on a TypeChain, so that no
// depth of nesting recurses.
Type *composite_type(Type *t1, Type *t2) {
    TypeChain c1, c2;
    for (; t1 != t2; t1 = t1->type, t2 = t2->type) {
        assert(t1->op == t2->op);
        switch (t1->op) {
        case POINTER:
        case FUNCTION:
        case ARRAY:
        case CONST:
        case VOLATILE:
        case CONST + VOLATILE:
            c1.push(t1);
            c2.push(t2);
            break;
        default:
            assert(0);
            return nullptr;
        }
    }
    Type *ty = t1;
    while (c1.n > 0) {
        t1 = c1.v[--c1.n];
        t2 = c2.v[--c2.n];
        switch (t1->op) {
        case POINTER:
            ty = pointer_type(ty);
            break;
        case FUNCTION: {
            Type **p1 = t1->u.fn.prototype, **p2 = t2->u.fn.prototype;
            if (p1 == nullptr && p2 == nullptr) {
                ty = function_type(ty, nullptr, 1);
                break;
            }
            if (p2 == nullptr) {
                ty = function_type(ty, p1, t1->u.fn.oldstyle);
                break;
            }
            if (p1 == nullptr) {
                ty = function_type(ty, p2, t2->u.fn.oldstyle);
                break;
            }
            int n = 0;
            while (p1[n] != nullptr && p2[n] != nullptr)
                n++;
            assert(p1[n] == nullptr && p2[n] == nullptr);
            Type **v = new_prototype(n);
            for (int i = 0; i < n; i++) {
                Type *pty = composite_type(unqual(p1[i]), unqual(p2[i]));
                if (isconst(p1[i]) || isconst(p2[i]))
                    pty = qualify_type(CONST, pty);
                if (isvolatile(p1[i]) || isvolatile(p2[i]))
                    pty = qualify_type(VOLATILE, pty);
                v[i] = pty;
            }
            ty = function_type(ty, v, 0);
            break;
        }
        case ARRAY:
            if (t1->size > 0 && t1->type->size > 0 && (t2->size == 0 || t1->size == t2->size))
                ty = array_type(ty, t1->size / t1->type->size, t1->align);
            else if (t2->size > 0 && t2->type->size > 0 && t1->size == 0)
                ty = array_type(ty, t2->size / t2->type->size, t2->align);
            else
                ty = array_type(ty, 0, 0);
            break;
        case CONST:
        case VOLATILE:
            ty = qualify_type(t1->op, ty);
            break;
        default:  // CONST + VOLATILE
            ty = qualify_type(CONST, qualify_type(VOLATILE, ty));
            break;
        }
    }
    return ty;
}

Type *promote_type(Type *ty) {
    ty = unqual(ty);
    switch (ty->op) {
    case FLOAT:
        return ty->size >= doubletype->size ? ty : doubletype;
    case INT:
        return ty->size < inttype->size ? inttype : ty;
    case UNSIGNED:
        if (ty->size < inttype->size)
            return inttype;
        if (ty->size < unsignedtype->size)
            return unsignedtype;
        return ty;
    case ENUM:
        return inttype;
    default:
        return ty;
    }
}

Type *signed_counterpart(Type *ty) {
    if (unqual(ty)->op == INT)
        return ty;
    assert(unqual(ty)->op == UNSIGNED);
    int size = unqual(ty)->size;
    if (size == inttype->size)
        return inttype;
    if (size == longtype->size)
        return longtype;
    if (size == longlongtype->size)
        return longlongtype;
    // A pointer-sized integer that no basic type matches.
    if (unqual(ty) == unsignedptrtype)
        return signedptrtype;
    assert(0);
    return nullptr;
}

// The types that type_suffix_code does not settle in line.
int other_type_suffix_code(Type *ty) {
    switch (ty->op) {
    case VOID:
        return (ty->size << 10) + ty->op;
    case FUNCTION:
        return (funcptrtype->size << 10) + P;
    case STRUCT:
    case UNION:
    case ARRAY:
        return B;
    case ENUM:
        return (inttype->size << 10) + I;
    case CONST:
    case VOLATILE:
    case CONST + VOLATILE:
        return type_suffix_code(ty->type);
    default:
        assert(0);
        return 0;
    }
}

Type *type_for_suffix_size(int suffix, int size) {
    Type *list[6];
    int n = 0;
    switch (suffix & 15) {
    case F:
        list[n++] = floattype;
        list[n++] = doubletype;
        list[n++] = longdoubletype;
        break;
    case I:
        if (chartype->op == INT)
            list[n++] = chartype;
        list[n++] = signedchartype;
        list[n++] = shorttype;
        list[n++] = inttype;
        list[n++] = longtype;
        list[n++] = longlongtype;
        break;
    case U:
        if (chartype->op == UNSIGNED)
            list[n++] = chartype;
        list[n++] = unsignedchartype;
        list[n++] = unsignedshorttype;
        list[n++] = unsignedtype;
        list[n++] = unsignedlongtype;
        list[n++] = unsignedlonglongtype;
        break;
    case P:
        list[n++] = voidptrtype;
        list[n++] = funcptrtype;
        break;
    default:
        assert(0);
    }
    for (int i = 0; i < n; i++)
        if (list[i]->size == size)
            return list[i];
    assert(0);
    return nullptr;
}

int is_variadic(Type *ty) {
    if (!isfunc(ty))
        return 0;
    Type **proto = unqual(ty)->u.fn.prototype;
    if (proto == nullptr || proto[0] == nullptr || proto[1] == nullptr)
        return 0;
    while (proto[1] != nullptr)
        proto++;
    return proto[0] == voidtype;
}

int has_prototype(Type *ty) {
    for (; ty != nullptr; ty = ty->type)
        switch (ty->op) {
        case POINTER:
        case ARRAY:
        case CONST:
        case VOLATILE:
        case CONST + VOLATILE:
            break;
        case FUNCTION:
            if (ty->u.fn.prototype == nullptr)
                return 0;
            break;
        default:
            return 1;
        }
    return 1;
}

// ------------------------------------------------------------ type in words

// The words run from the outside in, but a function's return type comes
// before its own word and parameter list: the functions met on the way wait
// on a TypeChain and are finished from the inside out.  No recursion
// follows the chain, so that a type of any depth prints.
void print_type_words(Type *ty, FILE *f) {
    TypeChain functions;
    for (bool inward = true; inward;) {
        inward = false;
        if (ty == nullptr)  // as "%t" prints a missing type
            ty = voidtype;
        switch (ty->op) {
        case FLOAT:
        case INT:
        case UNSIGNED:
        case VOID:
            print_to_stream(f, "%s", ty->u.sym->name);
            break;
        case POINTER:
            print_to_stream(f, "pointer to ");
            ty = ty->type;
            inward = true;
            break;
            case STRUCT:
        case UNION:
        case ENUM: {
            Symbol *tag = ty->u.sym;
            assert(tag);
            assert(tag->name);
            if (ty->size == 0)
                print_to_stream(f, "incomplete ");
            if (!is_generated_tag(tag->name)) {
                print_to_stream(f, "%k %s", ty->op, tag->name);
                if (ty->size == 0)
                    print_to_stream(f, " defined at %w", &tag->src);
            } else if (Symbol *p = find_typedef_for_type(ty))
                print_to_stream(f, "%s", p->name);
            else
                print_to_stream(f, "%k defined at %w", ty->op, &tag->src);
            break;
        }
        case FUNCTION:
            functions.push(ty);
            ty = ty->type;
            inward = true;
            break;
        case ARRAY: {
            Type *elem = ty->type;
            if (ty->size > 0 && elem != nullptr && elem->size > 0) {
                print_to_stream(f, "array %d", ty->size / elem->size);
                while (elem->op == ARRAY && elem->type != nullptr && elem->type->size > 0) {
                    print_to_stream(f, ",%d", elem->size / elem->type->size);
                    elem = elem->type;
                }
            } else
                print_to_stream(f, "incomplete array");
            if (elem != nullptr) {
                print_to_stream(f, " of ");
                ty = elem;
                inward = true;
            }
            break;
        }
        case CONST:
        case VOLATILE:
        case CONST + VOLATILE:
            print_to_stream(f, "%k ", ty->op);
            ty = ty->type;
            inward = true;
            break;
        default:
            assert(0);
        }
    }
    while (functions.n > 0) {
        Type **proto = functions.v[--functions.n]->u.fn.prototype;
        print_to_stream(f, " function");
        if (proto != nullptr && proto[0] != nullptr) {
            print_to_stream(f, "(%t", proto[0]);
            for (int i = 1; proto[i] != nullptr; i++)
                if (proto[i] == voidtype)
                    print_to_stream(f, ",...");
                else
                    print_to_stream(f, ",%t", proto[i]);
            print_to_stream(f, ")");
        } else if (proto != nullptr)
            print_to_stream(f, "(void)");
    }
}

// --------------------------------------------------------- declarator text

// The text of a type name before the declarator built so far.
static const char *prefixed(const char *type_name, const char *s) {
    return *s ? format_to_interned_string("%s %s", type_name, s) : type_name;
}

// Wraps s, the declarator built so far, in the type from the outside in;
// each step either finishes the text or wraps s and moves to the operand.
static const char *declarator_around(Type *ty, const char *s) {
    for (;;) {
        assert(ty);
        Symbol *p;
        switch (ty->op) {
        case FLOAT:
        case INT:
        case UNSIGNED:
        case VOID:
            return prefixed(ty->u.sym->name, s);
        case POINTER:
            // A pointer to a character type is never shown by a typedef's
            // name, so char * stays char * whatever typedefs exist.
            if (!ischar(ty->type) && (p = find_typedef_for_type(ty)) != nullptr)
                return prefixed(p->name, s);
            s = format_to_interned_string(isarray(ty->type) || isfunc(ty->type) ? "(*%s)" : "*%s",
                                          s);
            break;
        case STRUCT:
        case UNION:
        case ENUM:
            if ((p = find_typedef_for_type(ty)) != nullptr)
                return prefixed(p->name, s);
            if (is_generated_tag(ty->u.sym->name))
                report_warning("unnamed %k in prototype\n", ty->op);
            return *s ? format_to_interned_string("%k %s %s", ty->op, ty->u.sym->name, s)
                      : format_to_interned_string("%k %s", ty->op, ty->u.sym->name);
        case FUNCTION: {
            if ((p = find_typedef_for_type(ty)) != nullptr)
                return prefixed(p->name, s);
            Type **proto = ty->u.fn.prototype;
            if (proto != nullptr && proto[0] != nullptr) {
                s = format_to_interned_string("%s(%s", s, declarator_around(proto[0], ""));
                for (int i = 1; proto[i] != nullptr; i++)
                    if (proto[i] == voidtype)
                        s = format_to_interned_string("%s, ...", s);
                    else
                        s = format_to_interned_string("%s, %s", s,
                                                      declarator_around(proto[i], ""));
                s = format_to_interned_string("%s)", s);
            } else if (proto != nullptr)
                s = format_to_interned_string("%s(void)", s);
            else
                s = format_to_interned_string("%s()", s);
            break;
        }
        case ARRAY:
            if ((p = find_typedef_for_type(ty)) != nullptr)
                return prefixed(p->name, s);
            // An array without a size is written [], never [0], which is no
            // C declarator.
            if (ty->type != nullptr && ty->type->size > 0 && ty->size > 0)
                s = format_to_interned_string("%s[%d]", s, ty->size / ty->type->size);
            else
                s = format_to_interned_string("%s[]", s);
            break;
        case CONST:
        case VOLATILE:
        case CONST + VOLATILE:
            if (isptr(ty->type)) {
                s = format_to_interned_string("%k %s", ty->op, s);
                break;
            }
            return format_to_interned_string("%k %s", ty->op, declarator_around(ty->type, s));
        default:
            assert(0);
            return nullptr;
        }
        ty = ty->type;
    }
}

const char *declarator_text(Type *ty, const char *name) {
    return declarator_around(ty, name != nullptr ? name : "");
}

void print_declaration(Symbol *p, Type *ty) {
    switch (p->sclass) {
    case AUTO:
        print_to_stream(stderr, "%s;\n", declarator_text(ty, p->name));
        break;
    case EXTERN:
    case STATIC:
        print_to_stream(stderr, "%k %s;\n", p->sclass, declarator_text(ty, p->name));
        break;
    case ENUM:
    case TYPEDEF:
        break;
    default:
        assert(0);
    }
}

// An old-style definition is listed with a prototype of its parameter
// types, or (void) when it has none.
void print_prototype(Symbol *f, Symbol *callee[]) {
    if (f->type->u.fn.prototype != nullptr) {
        print_declaration(f, f->type);
        return;
    }
    int n = 0;
    while (callee[n] != nullptr)
        n++;
    Type **v = new_prototype(n > 0 ? n : 1);
    for (int i = 0; i < n; i++)
        v[i] = callee[i]->type;
    if (n == 0)
        v[0] = voidtype;
    print_declaration(f, function_type(function_return_type(f->type), v, 0));
}
