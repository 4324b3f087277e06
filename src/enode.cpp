// Operator semantics: one builder per C operator checks the operand types,
// applies the promotions and the usual arithmetic conversions, scales pointer
// arithmetic and hands the operator with its result type to fold_tree, which
// makes the tree.  cast_tree is the one conversion that every implicit and
// explicit conversion goes through.  A type error is reported and the
// builder still returns a tree, of type int, so parsing goes on.
#include "ansic.h"

namespace {

// The builder and the generic operator of each operator token; C++ has no
// array designators, so the tables below are filled from these by index.
constexpr TreeBuilder builder_for(int token) {
    switch (token) {
    case '%': case '&': case '^': case '|': return integer_operator_tree;
    case '+': case INCREMENT: return add_tree;
    case '-': case DECREMENT: return subtract_tree;
    case '*': case '/': return multiply_tree;
    case AND_AND: case OR_OR: return logical_tree;
    case '<': case LESS_EQUAL: case '>': case GREATER_EQUAL: return relational_tree;
    case EQUAL_EQUAL: case NOT_EQUAL: return equality_tree;
    case SHIFT_LEFT: case SHIFT_RIGHT: return shift_tree;
    case '=': return assignment_tree;
    default: return nullptr;
    }
}

constexpr int operator_for(int token) {
    switch (token) {
    case '%': return MOD;
    case '&': return BAND;
    case INCREMENT: return ADD;
    case '*': return MUL;
    case '+': return ADD;
    case '-': return SUB;
    case '/': return DIV;
    case DECREMENT: return SUB;
    case AND_AND: return AND;
    case OR_OR: return OR;
    case LESS_EQUAL: return LE;
    case EQUAL_EQUAL: return EQ;
    case NOT_EQUAL: return NE;
    case GREATER_EQUAL: return GE;
    case SHIFT_RIGHT: return RSH;
    case SHIFT_LEFT: return LSH;
    case '<': return LT;
    case '=': return ASGN;
    case '>': return GT;
    case ASM: return CVC;
    case '^': return BXOR;
    case '|': return BOR;
    case '~': return BCOM;
    default: return 0;
    }
}

}  // namespace

#define ROWS4(f, n) f(n), f(n + 1), f(n + 2), f(n + 3)
#define ROWS16(f, n) ROWS4(f, n), ROWS4(f, n + 4), ROWS4(f, n + 8), ROWS4(f, n + 12)
#define ROWS128(f) ROWS16(f, 0), ROWS16(f, 16), ROWS16(f, 32), ROWS16(f, 48), \
    ROWS16(f, 64), ROWS16(f, 80), ROWS16(f, 96), ROWS16(f, 112)

TreeBuilder operator_builders[128] = {ROWS128(builder_for)};
const int token_operator[128] = {ROWS128(operator_for)};

#undef ROWS128
#undef ROWS16
#undef ROWS4

namespace {

// The operator texts of type error messages, ended by a zero row.
struct OperatorText {
    int op;
    const char *name;
};

const OperatorText operator_texts[] = {
    {ASGN, "="},  {INDIR, "*"}, {NEG, "-"},  {ADD, "+"},  {SUB, "-"},  {LSH, "<<"},
    {MOD, "%"},   {RSH, ">>"},  {BAND, "&"}, {BCOM, "~"}, {BOR, "|"},  {BXOR, "^"},
    {DIV, "/"},   {MUL, "*"},   {EQ, "=="},  {GE, ">="},  {GT, ">"},   {LE, "<="},
    {LT, "<"},    {NE, "!="},   {AND, "&&"}, {NOT, "!"},  {OR, "||"},  {COND, "?:"},
    {0, nullptr},
};
static_assert(NELEMS(operator_texts) == 25, "24 operator texts and the end row");

Tree *fold(int op, Type *ty, Tree *p) { return fold_tree(op, ty, p, nullptr); }

// The type a pointer type refers to, as written (qualifiers kept).
Type *referenced(Type *ty) { return unqual(ty)->type; }

bool is_void_pointer(Type *ty) { return isptr(ty) && unqual(referenced(ty)) == voidtype; }

bool is_address_tree(Tree *p) {
    return p->op == ADDRGP || p->op == ADDRLP || p->op == ADDRFP;
}

int suffix_of(Type *ty) { return optype(type_suffix_code(ty)); }

// The scaled integer operand of pointer arithmetic: promoted, multiplied by
// the size n of the referenced type, and converted to a pointer-sized int.
Tree *scaled_offset(Tree *e, int n) {
    e = cast_tree(e, promote_type(e->type));
    if (n > 1)
        e = multiply_tree(MUL, constant_tree(signedptrtype, n), e);
    return cast_tree(e, isunsigned(e->type) ? unsignedptrtype : signedptrtype);
}

// The size of the type a pointer type refers to; 0 draws the error.
int referenced_size(Type *ty) {
    int n = unqual(referenced(ty))->size;
    if (n == 0)
        report_error("unknown size for type `%t'\n", referenced(ty));
    return n;
}

}  // namespace

// The usual arithmetic conversions; the basic types compare by identity.
Type *arithmetic_result_type(Type *t1, Type *t2) {
    if (t1 == longdoubletype || t2 == longdoubletype)
        return longdoubletype;
    if (t1 == doubletype || t2 == doubletype)
        return doubletype;
    if (t1 == floattype || t2 == floattype)
        return floattype;
    if (t1 == unsignedlonglongtype || t2 == unsignedlonglongtype)
        return unsignedlonglongtype;
    if (t1 == longlongtype || t2 == longlongtype)
        return longlongtype;
    if (t1 == unsignedlongtype || t2 == unsignedlongtype)
        return unsignedlongtype;
    if ((t1 == longtype && t2 == unsignedtype) || (t1 == unsignedtype && t2 == longtype))
        return unsignedtype->size < longtype->size ? longtype : unsignedlongtype;
    if (t1 == longtype || t2 == longtype)
        return longtype;
    if (t1 == unsignedtype || t2 == unsignedtype)
        return unsignedtype;
    return inttype;
}

Type *widened_type(Type *ty) {
    if (ty->op == INT && ty->size < inttype->size)
        return inttype;
    if (ty->op == UNSIGNED && ty->size < unsignedtype->size)
        return unsignedtype;
    if (ty->op == POINTER)
        return unsignedptrtype;
    return ty;
}

static Tree *convert_tree_type(Tree *p, Type *type);

// Most casts are asked for a tree that has the type already; they cost a
// test, not the conversion's frame.
Tree *cast_tree(Tree *p, Type *type) {
    p = value_tree(p);
    if (p->type == type)
        return p;
    return convert_tree_type(p, type);
}

[[gnu::noinline]] static Tree *convert_tree_type(Tree *p, Type *type) {
    Type *dst = unqual(type);
    Type *src = unqual(p->type);
    // Types that differ only in qualifiers need no conversion.
    if (src == dst)
        return retype_tree(p, type);
    if (src->op != dst->op || src->size != dst->size) {
        // First to int or unsigned, or to an integer as wide as a pointer.
        switch (src->op) {
        case INT:
            if (src->size < inttype->size)
                p = fold(CVI, inttype, p);
            break;
        case UNSIGNED:
            if (src->size < inttype->size)
                p = fold(CVU, inttype, p);
            else if (src->size < unsignedtype->size)
                p = fold(CVU, unsignedtype, p);
            break;
        case ENUM:
            p = retype_tree(p, inttype);
            break;
        case POINTER:
            if (isint(dst) && src->size > dst->size)
                report_warning("conversion from `%t' to `%t' is undefined\n", p->type, type);
            p = fold(CVP, unsignedptrtype, p);
            break;
        case FLOAT:
            break;
        default:
            assert(0);
        }
        // Then across the kinds of type, to the widened destination.
        src = unqual(p->type);
        dst = widened_type(dst);
        if (src->op != dst->op)
            switch (src->op) {
            case INT:
                p = fold(CVI, dst, p);
                break;
            case UNSIGNED:
                if (dst->op == FLOAT) {
                    // 2.0 * (u >> 1) + (u & 1), each half converted as signed.
                    Type *s = signed_counterpart(src);
                    Tree *two = constant_tree(longdoubletype, 2.0);
                    Tree *half = fold(CVU, s, shift_tree(RSH, p, constant_tree(inttype, 1)));
                    Tree *twice = multiply_tree(MUL, two, half);
                    Tree *low = fold(CVU, s, integer_operator_tree(BAND, p,
                                                                   constant_tree(unsignedtype, 1u)));
                    p = add_tree(ADD, twice, low);
                } else
                    p = fold(CVU, dst, p);
                break;
            case FLOAT:
                if (dst->op == UNSIGNED) {
                    // Values from the signed maximum plus one up are reduced by
                    // it before the signed conversion and get it back after.
                    Type *s = signed_counterpart(dst);
                    long long m = s->u.sym->u.range.max.ival;
                    Tree *c = cast_tree(constant_tree(longdoubletype, (double)m + 1.0), src);
                    Tree *test = fold_tree(GE, src, p, c);
                    Tree *reduced = cast_tree(cast_tree(fold_tree(SUB, src, p, c), s), dst);
                    Tree *bias = cast_tree(
                        wide_constant_tree(unsignedlongtype, (unsigned long long)m + 1), dst);
                    Tree *high = add_tree(ADD, reduced, bias);
                    Tree *low = fold(CVF, s, p);
                    p = conditional_tree(test, high, low);
                } else
                    p = fold(CVF, dst, p);
                break;
            default:
                assert(0);
            }
        dst = unqual(type);
    }
    src = unqual(p->type);
    switch (src->op) {
    case INT:
        if (src->op != dst->op || src->size != dst->size)
            p = fold(CVI, dst, p);
        break;
    case UNSIGNED:
        if (src->op != dst->op || src->size != dst->size)
            p = fold(CVU, dst, p);
        break;
    case FLOAT:
        if (src->op != dst->op || src->size != dst->size)
            p = fold(CVF, dst, p);
        break;
    case POINTER:
        if (dst->op != POINTER)
            p = fold(CVP, dst, p);
        else {
            if (isfunc(src->type) != isfunc(dst->type))
                report_warning("conversion from `%t' to `%t' is compiler dependent\n",
                               p->type, type);
            if (src->size != dst->size)
                p = fold(CVP, dst, p);
        }
        break;
    case ENUM:
        // Only an enumeration of the same size reaches here: no conversion.
        break;
    default:
        assert(0);
    }
    return retype_tree(p, type);
}

Tree *integer_operator_tree(int op, Tree *l, Tree *r) {
    Type *ty = inttype;
    if (isint(l->type) && isint(r->type)) {
        ty = arithmetic_result_type(l->type, r->type);
        l = cast_tree(l, ty);
        r = cast_tree(r, ty);
    } else
        operand_type_error(op, l, r);
    return fold_tree(op, ty, l, r);
}

Tree *shift_tree(int op, Tree *l, Tree *r) {
    Type *ty = inttype;
    if (isint(l->type) && isint(r->type)) {
        ty = promote_type(l->type);
        l = cast_tree(l, ty);
        r = cast_tree(r, inttype);
    } else
        operand_type_error(op, l, r);
    return fold_tree(op, ty, l, r);
}

Tree *multiply_tree(int op, Tree *l, Tree *r) {
    Type *ty = inttype;
    if (isarith(l->type) && isarith(r->type)) {
        ty = arithmetic_result_type(l->type, r->type);
        l = cast_tree(l, ty);
        r = cast_tree(r, ty);
    } else
        operand_type_error(op, l, r);
    return fold_tree(op, ty, l, r);
}

Tree *add_tree(int op, Tree *l, Tree *r) {
    if (isarith(l->type) && isarith(r->type))
        return multiply_tree(op, l, r);
    if (isptr(l->type) && isint(r->type))
        return add_tree(ADD, r, l);
    if (isint(l->type) && isptr(r->type) && !isfunc(referenced(r->type))) {
        // The offset goes first and the pointer second.
        Type *ty = unqual(r->type);
        int n = referenced_size(ty);
        l = scaled_offset(l, n);
        if (pointer_check_function != nullptr && !is_address_tree(r))
            return check_call_tree(ty, pointer_check_function, r, l);
        return fold_tree(ADD, ty, l, r);
    }
    operand_type_error(op, l, r);
    return fold_tree(op, inttype, l, r);
}

Tree *subtract_tree(int op, Tree *l, Tree *r) {
    if (isarith(l->type) && isarith(r->type))
        return multiply_tree(op, l, r);
    if (isptr(l->type) && !isfunc(referenced(l->type)) && isint(r->type)) {
        Type *ty = unqual(l->type);
        int n = referenced_size(ty);
        r = scaled_offset(r, n);
        return fold_tree(SUB + P, ty, l, r);
    }
    if (compatible_pointers(l->type, r->type)) {
        // A pointer difference has type long and is always divided.
        Type *ty = unqual(l->type);
        int n = referenced_size(ty);
        Tree *a = cast_tree(l, unsignedptrtype);
        Tree *b = cast_tree(r, unsignedptrtype);
        Tree *d = fold_tree(SUB + U, unsignedptrtype, a, b);
        d = cast_tree(d, longtype);
        return fold_tree(DIV + I, longtype, d, constant_tree(longtype, n));
    }
    operand_type_error(op, l, r);
    return fold_tree(op, inttype, l, r);
}

Tree *relational_tree(int op, Tree *l, Tree *r) {
    Type *ty;
    if (isarith(l->type) && isarith(r->type)) {
        ty = arithmetic_result_type(l->type, r->type);
        l = cast_tree(l, ty);
        r = cast_tree(r, ty);
    } else if (compatible_pointers(l->type, r->type)) {
        // Pointers compare as unsigned integers.
        ty = unsignedptrtype;
        l = cast_tree(l, ty);
        r = cast_tree(r, ty);
    } else {
        operand_type_error(op, l, r);
        ty = unsignedtype;
    }
    return fold_tree(op + suffix_of(ty), inttype, l, r);
}

Tree *equality_tree(int op, Tree *l, Tree *r) {
    Type *xty = l->type, *yty = r->type;
    if (isptr(xty)
        && (is_null_pointer_constant(r)
            || (!isfunc(referenced(xty)) && is_void_pointer(yty))
            || (isptr(yty)
                && types_compatible(unqual(referenced(xty)), unqual(referenced(yty)), 1)))) {
        Type *ty = unsignedptrtype;
        l = cast_tree(l, ty);
        r = cast_tree(r, ty);
        return fold_tree(op + U, inttype, l, r);
    }
    if (isptr(yty)
        && (is_null_pointer_constant(l) || (!isfunc(referenced(yty)) && is_void_pointer(xty))))
        return equality_tree(op, r, l);
    return relational_tree(op, l, r);
}

Tree *logical_tree(int op, Tree *l, Tree *r) {
    if (!isscalar(l->type) || !isscalar(r->type))
        operand_type_error(op, l, r);
    Tree *a = condition_tree(l);
    Tree *b = condition_tree(r);
    return fold_tree(op, inttype, a, b);
}

int is_null_pointer_constant(Tree *p) {
    if (generic(p->op) != CNST)
        return 0;
    Type *ty = unqual(p->type);
    if (ty->op == INT)
        return p->u.value.ival == 0;
    if (ty->op == UNSIGNED)
        return p->u.value.uval == 0;
    return is_void_pointer(ty) && p->u.value.pval == nullptr;
}

int compatible_pointers(Type *t1, Type *t2) {
    return isptr(t1) && isptr(t2) && !isfunc(referenced(t1)) && !isfunc(referenced(t2))
           && types_compatible(unqual(referenced(t1)), unqual(referenced(t2)), 0);
}

Type *assignment_type(Type *xty, Tree *e) {
    Type *ty = unqual(e->type);
    xty = unqual(xty);
    if (isenum(xty) && xty->type != nullptr)
        xty = xty->type;
    if (xty->size == 0 || ty->size == 0)
        return nullptr;
    if (isarith(xty) && isarith(ty))
        return xty;
    if (isstruct(xty) && xty == ty)
        return xty;
    if (isptr(xty) && is_null_pointer_constant(e))
        return xty;
    if (!isptr(xty) || !isptr(ty))
        return nullptr;
    // A pointer to const or volatile may go only where the qualifier stays.
    Type *xr = referenced(xty), *tr = referenced(ty);
    bool qualifiers_kept = (!isconst(tr) || isconst(xr)) && (!isvolatile(tr) || isvolatile(xr));
    if (!qualifiers_kept)
        return nullptr;
    if (is_void_pointer(xty) || is_void_pointer(ty))
        return xty;
    if (types_compatible(unqual(xr), unqual(tr), 1))
        return xty;
    if ((isenum(xr) && unqual(tr) == inttype) || (isenum(tr) && unqual(xr) == inttype)) {
        if (strict_level >= 1)
            report_warning("assignment between `%t' and `%t' is compiler-dependent\n", xty, ty);
        return xty;
    }
    return nullptr;
}

Tree *assignment_tree(int op, Tree *l, Tree *r) {
    r = decay_tree(r);
    Type *aty = assignment_type(l->type, r);
    bool legal = aty != nullptr;
    if (legal)
        r = cast_tree(r, aty);
    else
        operand_type_error(ASGN, l, r);
    if (generic(l->op) != FIELD)
        l = lvalue_tree(l);
    if (!legal) {
        // A value that cannot be stored at all, or not in a bit field, stands
        // in as an int, so that later conversions of it stay defined.  An
        // indirection through a bit field, which drew an error of its own,
        // is seen to be the field only here.
        if (unqual(r->type)->op == VOID || (generic(l->op) == FIELD && !isscalar(r->type)))
            r = retype_tree(r, inttype);
        aty = r->type;
    }
    Type *ty = l->type;
    if (isptr(ty))
        ty = referenced(ty);
    if (isconst(ty) || (isstruct(ty) && unqual(ty)->u.sym->u.s.const_fields)) {
        if (is_address_tree(l) && !l->u.sym->computed && !l->u.sym->generated)
            report_error("assignment to const identifier `%s'\n", l->u.sym->name);
        else
            report_error("assignment to const location\n");
    }
    if (generic(l->op) == FIELD && legal && isint(aty)) {
        // The stored value is narrowed to the field's width.
        Field *f = l->u.field;
        int n = 8 * unqual(f->type)->size - f->bit_width;
        if (n > 0) {
            if (isunsigned(f->type)) {
                unsigned mask = f->bit_width >= 8 * unsignedtype->size
                                    ? ~0u : (1u << f->bit_width) - 1;
                if (isunsigned(r->type))
                    r = integer_operator_tree(BAND, r, constant_tree(unqual(r->type), mask));
                else
                    r = integer_operator_tree(BAND, r, constant_tree(unqual(r->type), (int)mask));
            } else if (r->op == CNSTI) {
                int w = f->bit_width;
                unsigned v = (unsigned)r->u.value.ival;
                if (w < 32) {
                    v &= (1u << w) - 1;
                    if (v & (1u << (w - 1)))
                        v |= ~0u << w;
                }
                r = constant_tree(unqual(r->type), (int)v);
            } else
                r = shift_tree(RSH, shift_tree(LSH, r, constant_tree(inttype, n)),
                               constant_tree(inttype, n));
        }
    }
    // A structure-returning call writes straight into the assigned object.
    // The value is that object, read through the address assigned: when it
    // is a member or element at offset 0 of the symbol, the symbol itself
    // has another type.
    if (isstruct(aty) && is_address_tree(l) && is_struct_call_result(r)) {
        Tree *value = unqual(l->u.sym->type) == unqual(aty) ? symbol_tree(l->u.sym)
                                                             : indirection_tree(l);
        return new_tree(RIGHT, aty, new_tree(CALLB, aty, r->kids[0]->kids[0], l), value);
    }
    return new_tree(op + suffix_of(aty), aty, l, r);
}

Tree *compound_assignment_tree(int token, Tree *l, Tree *r) {
    TreeBuilder build = operator_builders[token & 0177];
    assert(build);
    // A bit field's value takes part promoted, as in any other expression.
    Tree *value = generic(l->op) == FIELD ? decay_tree(l) : l;
    return assignment_tree(ASGN, l, build(token_operator[token & 0177], value, r));
}

Tree *symbol_assignment_tree(Symbol *p, Tree *e) {
    Type *ty = p->type;
    if (isarray(ty))
        return new_tree(ASGN + B, ty, symbol_tree(p), new_tree(INDIR + B, e->type, e, nullptr));
    p->type = unqual(ty);
    Tree *t;
    if (isstruct(p->type) && p->type->u.sym->u.s.const_fields) {
        // Temporaries of such types must be assignable.
        p->type->u.sym->u.s.const_fields = 0;
        t = assignment_tree(ASGN, symbol_tree(p), e);
        p->type->u.sym->u.s.const_fields = 1;
    } else
        t = assignment_tree(ASGN, symbol_tree(p), e);
    p->type = ty;
    return t;
}

Tree *conditional_tree(Tree *e, Tree *l, Tree *r) {
    Type *xty = l->type, *yty = r->type, *ty;
    if (isarith(xty) && isarith(yty))
        ty = arithmetic_result_type(xty, yty);
    else if (types_compatible(xty, yty, 1))
        ty = unqual(xty);
    else if (isptr(xty) && is_null_pointer_constant(r))
        ty = xty;
    else if (is_null_pointer_constant(l) && isptr(yty))
        ty = yty;
    else if ((isptr(xty) && !isfunc(referenced(xty)) && is_void_pointer(yty))
             || (isptr(yty) && !isfunc(referenced(yty)) && is_void_pointer(xty)))
        ty = voidptrtype;
    else if (isptr(xty) && isptr(yty)
             && types_compatible(unqual(referenced(xty)), unqual(referenced(yty)), 1))
        ty = xty;
    else {
        operand_type_error(COND, l, r);
        return constant_tree(inttype, 0);
    }
    if (isptr(ty)) {
        // The result points to a type qualified as either operand's is.
        Type *rt = unqual(referenced(ty));
        if ((isptr(xty) && isconst(referenced(xty))) || (isptr(yty) && isconst(referenced(yty))))
            rt = qualify_type(CONST, rt);
        if ((isptr(xty) && isvolatile(referenced(xty)))
            || (isptr(yty) && isvolatile(referenced(yty))))
            rt = qualify_type(VOLATILE, rt);
        ty = pointer_type(rt);
    }
    bool known = true, nonzero = false;
    switch (e->op) {
    case CNSTF: nonzero = e->u.value.dval != 0; break;
    case CNSTI: nonzero = e->u.value.ival != 0; break;
    case CNSTU: nonzero = e->u.value.uval != 0; break;
    case CNSTP: nonzero = e->u.value.pval != nullptr; break;
    default: known = false; break;
    }
    if (known)
        return cast_tree(nonzero ? l : r, ty);
    Symbol *t = nullptr;
    if (unqual(ty) != voidtype && ty->size > 0) {
        t = new_generated_symbol(REGISTER, unqual(ty), level);
        l = symbol_assignment_tree(t, l);
        r = symbol_assignment_tree(t, r);
    }
    Tree *c = condition_tree(e);
    Tree *a = reduce_to_effects(l);
    Tree *b = reduce_to_effects(r);
    Tree *p = new_tree(COND, ty, c, new_tree(RIGHT, ty, a, b));
    p->u.sym = t;
    return p;
}

Tree *constant_tree(Type *ty, ...) {
    Tree *p = new_tree((CNST + type_suffix_code(ty)) & 0x3ff, ty, nullptr, nullptr);
    va_list ap;
    va_start(ap, ty);
    switch (ty->op) {
    case FLOAT:
        p->u.value.dval = va_arg(ap, double);
        break;
    case INT:
        p->u.value.ival = va_arg(ap, int);
        break;
    case UNSIGNED: {
        unsigned v = va_arg(ap, unsigned);
        p->u.value.uval = 8 * ty->size < 32 ? v & ((1u << (8 * ty->size)) - 1) : v;
        break;
    }
    case POINTER:
        p->u.value.pval = va_arg(ap, void *);
        break;
    default:
        assert(0);
    }
    va_end(ap);
    return p;
}

// The bits a constant of type ty computes in: 64 for types wider than 4
// bytes, 32 for the others.
int value_bits(Type *ty) { return ty->size > 4 ? 64 : 32; }

// The bits of the integer constant p in the width it computes in: an int's
// 32-bit pattern, a long's 64-bit one where long has 8 bytes.
unsigned long long value_bits_of(Tree *p) {
    return value_bits(p->type) == 64 ? p->u.value.uval : p->u.value.uval & 0xffffffffu;
}

// A constant of the integer or pointer type ty whose value is v reduced to
// what such a constant holds: the low 32 bits, sign- or zero-extended, for
// types of up to 4 bytes, all 64 bits for wider ones; an unsigned value is
// masked to its type's width.
Tree *wide_constant_tree(Type *ty, unsigned long long v) {
    Tree *p = new_tree((CNST + type_suffix_code(ty)) & 0x3ff, ty, nullptr, nullptr);
    bool wide = value_bits(ty) == 64;
    switch (ty->op) {
    case INT:
        p->u.value.ival = wide ? (long long)v : (long long)(int)(unsigned)v;
        break;
    case UNSIGNED:
        p->u.value.uval = 8 * ty->size < 64 ? v & ((1ull << (8 * ty->size)) - 1) : v;
        break;
    case POINTER:
        p->u.value.pval = (void *)(uintptr_t)(wide ? v : (unsigned)v);
        break;
    default:
        assert(0);
    }
    return p;
}

Tree *integer_constant_tree(int n, Type *ty) {
    if (isarray(ty))
        return constant_tree(array_to_pointer(ty), (void *)(uintptr_t)(unsigned)n);
    assert(isint(ty));
    ty = unqual(ty);
    if (ty->op == UNSIGNED)
        return constant_tree(ty, (unsigned)n);
    return constant_tree(ty, n);
}

Tree *retype_tree(Tree *p, Type *ty) {
    if (p->type == ty)
        return p;
    Tree *q = new_tree(p->op, ty, p->kids[0], p->kids[1]);
    q->node = p->node;
    q->u = p->u;
    return q;
}

void operand_type_error(int op, Tree *l, Tree *r) {
    int i = 0;
    while (operator_texts[i].op != 0 && operator_texts[i].op != generic(op))
        i++;
    assert(operator_texts[i].name);
    if (r != nullptr)
        report_error("operands of %s have illegal types `%t' and `%t'\n", operator_texts[i].name,
                     l->type, r->type);
    else
        report_error("operand of unary %s has illegal type `%t'\n", operator_texts[i].name,
                     l->type);
}
