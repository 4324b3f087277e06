// Initializers of objects with static storage, and the output segment.
//
// An initializer is parsed and emitted at once, member by member and
// element by element, through the target's data operations; nothing is
// kept in memory beyond one group of characters or one storage unit of bit
// fields.  Every parse function returns the number of bytes it emitted, so
// that the callers can pad with `space` to the next member's offset or
// alignment and check the total against the object's size.  A byte budget
// lets an aggregate written without braces take just as many values as fill
// it.
#include "ansic.h"

int current_segment;

namespace {

// Where recovery may stop inside an initializer, and inside a declaration.
const char initializer_follow[] = {KIND_STMT, KIND_TYPE, KIND_SCLASS, 0};
const char declaration_follow[] = {KIND_TYPE, KIND_SCLASS, 0};

// Type metrics come from options, so the buffers below hold the largest
// size a metric can give, and sizes that could divide are at least 1.
constexpr int MAX_METRIC_SIZE = 256;

int at_least_one(int n) { return n > 0 ? n : 1; }

int parse_array_elements(int len, Type *ty, int lev);
int parse_char_elements(int len, Type *ty);
int parse_struct_members(int len, Type *ty, int lev);

Tree *zero_of_type(Type *ty) { return retype_tree(integer_constant_tree(0, inttype), ty); }

Tree *parse_scalar_value(Type *ty) {
    constant_required++;
    Tree *e = assignment_expression(0);
    Type *aty = assignment_type(ty, e);
    if (aty != nullptr)
        e = cast_tree(e, aty);
    else {
        report_error("invalid initialization type; found `%t' expected `%t'\n", e->type, ty);
        e = zero_of_type(ty);
    }
    constant_required--;
    if (generic(e->op) != CNST) {
        report_error("initializer must be constant\n");
        e = zero_of_type(ty);
    }
    return e;
}

void close_initializer_brace(int lev, const char follow[]) {
    if (lev == 0 && t == ',')
        t = next_token();
    expect_or_skip('}', follow);
}

// Consumes an initializer that initializes nothing: the value given for a
// function, or the values of a structure without members.
void discard_initializer(void) {
    if (t == '{') {
        t = next_token();
        for (;;) {
            discard_initializer();
            if (t != ',')
                break;
            t = next_token();
            if (t == '}')
                break;
        }
        expect_or_skip('}', initializer_follow);
    } else {
        constant_required++;
        assignment_expression(0);
        constant_required--;
    }
    arena_free_all(ARENA_STMT);
}

// Whether the current string token is a wide literal, whose value holds one
// 32-bit unit per character; a plain one holds one byte per character.
bool wide_string_token(void) {
    Type *elem = unqual(tsym->type->type);
    return elem == unqual(widechar) && elem != chartype;
}

// A wide literal for an array of `widechar`: one constant per character,
// the terminator dropped when the array has room for the characters only.
int emit_wide_string(Type *ty) {
    int wsize = at_least_one(widechar->size);
    int size = tsym->type->size;
    int count = size / wsize;
    if (ty->size > 0 && ty->size == size - wsize)
        count = ty->size / wsize;
    const unsigned *s = (const unsigned *)tsym->u.c.value.pval;
    for (int i = 0; i < count; i++) {
        Value v;
        memset(&v, 0, sizeof v);
        v.uval = s[i];
        IR->defconst(unqual(widechar)->op, widechar->size, v);
    }
    t = next_token();
    return count * widechar->size;
}

// A plain literal for an array of characters.
int emit_string(Type *ty) {
    int size = tsym->type->size;
    int count = ty->size > 0 && ty->size == size - 1 ? ty->size : size;
    IR->defstring(count, (const char *)tsym->u.c.value.pval);
    t = next_token();
    return count;
}

int parse_char_elements(int len, Type *ty) {
    char buffer[MAX_METRIC_SIZE];
    int group = at_least_one(inttype->size), held = 0, n = 0;
    for (;;) {
        Tree *e = parse_scalar_value(ty);
        buffer[held++] = (char)(e->u.value.uval & 0xff);
        arena_free_all(ARENA_STMT);
        n++;
        if (n % group == 0) {
            IR->defstring(group, buffer);
            held = 0;
        }
        if ((len > 0 && n >= len) || t != ',')
            break;
        t = next_token();
        if (t == '}')
            break;
    }
    if (held > 0)
        IR->defstring(held, buffer);
    return n;
}

int parse_array_elements(int len, Type *ty, int lev) {
    int n = 0;
    for (;;) {
        parse_initializer(ty, lev);
        n += ty->size;
        if ((len > 0 && n >= len) || t != ',')
            break;
        t = next_token();
        if (t == '}')
            break;
    }
    return n;
}

// The bit fields of one storage unit, from p up to the member stop, are
// gathered into the unit's bytes and emitted as unsigned chars.  The unit
// is kept as bytes, least significant first, so that any unit size works.
int parse_bit_field_group(Field *p, Field *stop) {
    unsigned char unit[MAX_METRIC_SIZE];
    int s = unsignedtype->size;
    memset(unit, 0, sizeof unit);
    int top = 0;
    for (;;) {
        Tree *e = parse_scalar_value(inttype);
        int v = e->u.value.ival;
        arena_free_all(ARENA_STMT);
        int w = p->bit_width, bits = 8 * unqual(p->type)->size;
        long long value = v;
        if (w < bits) {
            if (w < 32) {
                long long m = (1LL << w) - 1;
                if (unqual(p->type)->op == INT) {
                    if (value < -(m >> 1) - 1 || value > (m >> 1))
                        report_warning("initializer exceeds bit-field width\n");
                } else if (((unsigned long long)(unsigned)v & ~(unsigned long long)m) != 0)
                    report_warning("initializer exceeds bit-field width\n");
            }
        } else
            w = bits;
        // Bit i of the value, as the field stores it; beyond 32 bits the
        // sign of the value extends.
        int base = p->bit_pos - 1;
        for (int i = 0; i < w && base + i < 8 * s; i++) {
            int bit = i < 32 ? ((unsigned)v >> i) & 1 : v < 0;
            if (bit)
                unit[(base + i) / 8] |= (unsigned char)(1u << ((base + i) % 8));
        }
        if (IR->little_endian) {
            if (p->bit_width + p->bit_pos - 1 > top)
                top = p->bit_width + p->bit_pos - 1;
        } else if (bits - p->bit_pos + 1 > top)
            top = bits - p->bit_pos + 1;
        if (p->next_field == stop)
            break;
        p = p->next_field;
        if (t != ',')
            break;
        t = next_token();
        if (t == '}')
            break;
    }
    int count = (top + 7) / 8;
    if (count > s)
        count = s;
    for (int i = 0; i < count; i++) {
        Value v;
        memset(&v, 0, sizeof v);
        v.uval = IR->little_endian ? unit[i] : unit[s - 1 - i];
        IR->defconst(U, unsignedchartype->size, v);
    }
    return count;
}

int parse_struct_members(int len, Type *ty, int lev) {
    Field *p = ty->u.sym->u.s.fields;
    if (p == nullptr) {
        // Nothing to initialize: every value given is one too many.
        report_error("too many initializers\n");
        for (;;) {
            discard_initializer();
            if ((len > 0) || t != ',')
                break;
            t = next_token();
            if (t == '}')
                break;
        }
        return 0;
    }
    int n = 0;
    for (;;) {
        if (p->offset > n) {
            IR->space(p->offset - n);
            n = p->offset;
        }
        if (p->bit_pos != 0) {
            // The fields sharing p's unit; in a union each member is an
            // alternative, so the group is p alone.
            Field *q = p;
            if (!isunion(ty))
                while (q->next_field != nullptr && q->next_field->offset == q->offset &&
                       q->next_field->bit_pos != 0)
                    q = q->next_field;
            n += parse_bit_field_group(p, q->next_field);
            p = q;
        } else {
            parse_initializer(p->type, lev);
            n += p->type->size;
        }
        int a;
        if (p->next_field != nullptr) {
            p = p->next_field;
            a = p->type->align;
        } else
            a = ty->align;
        if (a > 0 && n % a != 0) {
            IR->space(a - n % a);
            n += a - n % a;
        }
        if ((len > 0 && n >= len) || t != ',')
            break;
        t = next_token();
        if (t == '}')
            break;
    }
    return n;
}

int first_member_size(Type *ty) {
    Field *p = ty->u.sym->u.s.fields;
    return p != nullptr ? p->type->size : 0;
}

}  // namespace

void switch_segment(int seg) {
    if (seg != current_segment)
        IR->segment(seg);
    current_segment = seg;
}

void define_pointer(Symbol *p) {
    if (p != nullptr) {
        IR->defaddress(p);
        p->ref += 1.0f;
    } else {
        Value v;
        memset(&v, 0, sizeof v);
        v.pval = nullptr;
        IR->defconst(P, voidptrtype->size, v);
    }
}

int emit_constant_initializer(Tree *e, int emit) {
    for (;;)
        switch (generic(e->op)) {
        case CNST:
            if (e->op == CNSTP && isarray(e->type)) {
                e = constant_to_static(e);
                break;
            }
            if (emit)
                IR->defconst(optype(e->op), unqual(e->type)->size, e->u.value);
            return unqual(e->type)->size;
        case ADDRG:
            if (emit)
                IR->defaddress(e->u.sym);
            return unqual(e->type)->size;
        case CVP:
            if (isarith(e->type) || isenum(e->type))
                report_error("cast from `%t' to `%t' is illegal in constant expressions\n",
                             e->kids[0]->type, e->type);
            [[fallthrough]];
        case CVF:
        case CVI:
        case CVU:
            e = e->kids[0];
            break;
        case RIGHT:
            assert(e->kids[0] || e->kids[1]);
            if (e->kids[0] != nullptr && e->kids[1] != nullptr)
                report_error("initializer must be constant\n");
            e = e->kids[1] != nullptr ? e->kids[1] : e->kids[0];
            break;
        default:
            report_error("initializer must be constant\n");
            if (emit) {
                Tree *zero = integer_constant_tree(0, inttype);
                IR->defconst(optype(zero->op), inttype->size, zero->u.value);
            }
            return inttype->size;
        }
}

Type *parse_initializer(Type *ty, int lev) {
    int n = 0;
    ty = unqual(ty);
    if (isscalar(ty)) {
        constant_required++;
        Tree *e;
        if (t == '{') {
            t = next_token();
            e = assignment_expression(0);
            close_initializer_brace(lev, initializer_follow);
        } else
            e = assignment_expression(0);
        e = decay_tree(e);
        Type *aty = assignment_type(ty, e);
        if (aty != nullptr)
            e = cast_tree(e, aty);
        else
            report_error("invalid initialization type; found `%t' expected `%t'\n", e->type, ty);
        n = emit_constant_initializer(e, 1);
        arena_free_all(ARENA_STMT);
        constant_required--;
    } else if (isstruct(ty) && ty->size == 0) {
        report_error("cannot initialize undefined `%t'\n", ty);
        skip_to(';', declaration_follow);
        return ty;
    } else if (isunion(ty)) {
        if (t == '{') {
            t = next_token();
            n = parse_struct_members(first_member_size(ty), ty, lev + 1);
            close_initializer_brace(lev, initializer_follow);
        } else {
            if (lev == 0)
                report_error("missing { in initialization of `%t'\n", ty);
            n = parse_struct_members(first_member_size(ty), ty, lev + 1);
        }
    } else if (isstruct(ty)) {
        if (t == '{') {
            t = next_token();
            n = parse_struct_members(0, ty, lev + 1);
            expect_or_skip('}', initializer_follow);
        } else if (lev > 0)
            n = parse_struct_members(ty->size, ty, lev + 1);
        else {
            report_error("missing { in initialization of `%t'\n", ty);
            n = parse_struct_members(first_member_size(ty), ty, lev + 1);
        }
    } else if (isarray(ty)) {
        Type *aty = unqual(ty->type);
        if (ischar(aty)) {
            if (t == STRING_CONSTANT) {
                if (!wide_string_token())
                    n = emit_string(ty);
                else if (aty == unqual(widechar))
                    n = emit_wide_string(ty);
                else {
                    report_error("invalid initialization type; found `%t' expected `%t'\n",
                                 tsym->type, ty);
                    t = next_token();
                }
            } else if (t == '{') {
                t = next_token();
                if (t == STRING_CONSTANT) {
                    ty = parse_initializer(ty, lev + 1);
                    close_initializer_brace(lev, initializer_follow);
                    return ty;
                }
                n = parse_char_elements(0, aty);
                expect_or_skip('}', initializer_follow);
            } else if (lev > 0 && ty->size > 0)
                n = parse_char_elements(ty->size, aty);
            else {
                report_error("missing { in initialization of `%t'\n", ty);
                n = parse_char_elements(1, aty);
            }
        } else {
            if (t == STRING_CONSTANT && aty == unqual(widechar) && wide_string_token())
                n = emit_wide_string(ty);
            else if (t == '{') {
                t = next_token();
                if (t == STRING_CONSTANT && aty == unqual(widechar)) {
                    ty = parse_initializer(ty, lev + 1);
                    close_initializer_brace(lev, initializer_follow);
                    return ty;
                }
                n = parse_array_elements(0, aty, lev + 1);
                expect_or_skip('}', initializer_follow);
            } else if (lev > 0 && ty->size > 0)
                n = parse_array_elements(ty->size, aty, lev + 1);
            else {
                report_error("missing { in initialization of `%t'\n", ty);
                n = parse_array_elements(aty->size, aty, lev + 1);
            }
        }
    } else if (isfunc(ty)) {
        // The caller has reported the function; its initializer is read
        // and dropped.
        discard_initializer();
        return ty;
    } else {
        // A void object: no value fits, and nothing is emitted, since the
        // object has no size to hold it.
        constant_required++;
        Tree *e;
        if (t == '{') {
            t = next_token();
            e = assignment_expression(0);
            close_initializer_brace(lev, initializer_follow);
        } else
            e = assignment_expression(0);
        report_error("invalid initialization type; found `%t' expected `%t'\n", e->type, ty);
        arena_free_all(ARENA_STMT);
        constant_required--;
        return ty;
    }
    if (ty->size != 0) {
        if (n > ty->size)
            report_error("too many initializers\n");
        else if (n < ty->size)
            IR->space(ty->size - n);
    } else if (isarray(ty) && ty->type->size > 0)
        ty = array_type(ty->type, n / ty->type->size, 0);
    else if (isarray(ty))
        ty->size = n;
    // Any other type without a size (an incomplete enumeration, already
    // reported) keeps it: the type record is shared by every use.
    return ty;
}
