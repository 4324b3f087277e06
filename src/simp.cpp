// The constant folder.  Every operator tree is built through fold_tree, which
// folds constant operands, applies identities and strength reductions, and
// moves addresses by constant offsets.  Integer constants are 32-bit values
// whatever the size of their type; the arithmetic on them is done in 64-bit
// or unsigned host arithmetic and then wrapped to 32 bits, so that no operand
// can make the host's own arithmetic undefined.  Whether an overflowing
// result is folded depends on constant_required: while a constant is
// required it is folded with a warning, otherwise the tree is left for run
// time.
#include "ansic.h"

#include <cmath>
#include <limits>

int constant_required;
int explicit_cast;

namespace {

// 32-bit arithmetic that wraps instead of overflowing.
int wrap_add(int x, int y) { return (int)((unsigned)x + (unsigned)y); }
int wrap_sub(int x, int y) { return (int)((unsigned)x - (unsigned)y); }
int wrap_mul(int x, int y) { return (int)((unsigned)x * (unsigned)y); }
int wrap_neg(int x) { return (int)(0u - (unsigned)x); }
int wrap_div(int x, int y) { return (int)(unsigned)(int64_t)((int64_t)x / y); }
int wrap_mod(int x, int y) { return (int)(int64_t)((int64_t)x % y); }

// The value of a shift by r, where types wider than 32 bits allow counts
// from 32 up: the 32-bit result is then what remains of the wider one.
int shift_left(int x, int r) { return r >= 32 ? 0 : (int)((unsigned)x << r); }
unsigned shift_left(unsigned x, int r) { return r >= 32 ? 0 : x << r; }
unsigned shift_right(unsigned x, int r) { return r >= 32 ? 0 : x >> r; }

int shift_right(int x, int r, int width) {
    if (r >= 32)
        return x < 0 ? -1 : 0;
    unsigned v = (unsigned)(x >> r);
    if (x < 0) {
        int pos = width - r;
        v |= pos <= 0 ? ~0u : pos < 32 ? ~0u << pos : 0u;
    }
    return (int)v;
}

// IEEE 754 division, written out for a zero divisor.
double ieee_divide(double x, double y) {
    if (y != 0)
        return x / y;
    if (x == 0 || std::isnan(x) || std::isnan(y))
        return std::numeric_limits<double>::quiet_NaN();
    double inf = std::numeric_limits<double>::infinity();
    return std::signbit(x) != std::signbit(y) ? -inf : inf;
}

// A double truncated toward zero and reduced to 32 bits; NaN and the
// infinities give 0.  Used only for values outside the int range that are
// folded because a constant is required.
int truncate_to_int(double d) {
    if (!std::isfinite(d))
        return 0;
    double m = std::fmod(std::trunc(d), 4294967296.0);
    if (m < 0)
        m += 4294967296.0;
    return (int)(unsigned)m;
}

unsigned width_mask(int w) { return w >= 32 ? ~0u : (1u << w) - 1; }

unsigned sign_extend(unsigned v, int w) {
    if (w >= 32)
        return v;
    if (v & (1u << (w - 1)))
        return v | ~0u << (w - 1);
    return v & width_mask(w);
}

// A pointer constant holds a 32-bit target address.
void *pointer_value(uint32_t address) { return (void *)(uintptr_t)address; }
uint32_t address_of(void *p) { return (uint32_t)(uintptr_t)p; }

struct Limits {
    Value min, max;
};

Limits limits_of(Type *ty) {
    Symbol *s = unqual(ty)->u.sym;
    assert(s);
    return {s->u.range.min, s->u.range.max};
}

void overflow_warning() { report_warning("overflow in constant expression\n"); }

bool is_address(Tree *p) {
    return p->op == ADDRGP || p->op == ADDRFP || p->op == ADDRLP;
}

bool is_const(Tree *p) { return p != nullptr && generic(p->op) == CNST; }

bool is_int_zero(Tree *p, int op) {
    return p->op == op && (op == CNSTI ? p->u.value.ival == 0 : p->u.value.uval == 0);
}

}  // namespace

// Range checks: nonzero when the operation may be folded.  When it does not
// fit and a constant is required, the check warns and answers that it fits,
// so the wrapped value is folded.

int sum_fits_int(int x, int y, int min, int max, int required) {
    if (x == 0 || y == 0 || (x < 0 && y < 0 && (int64_t)x >= (int64_t)min - y)
        || (x < 0 && y > 0) || (x > 0 && y < 0)
        || (x > 0 && y > 0 && (int64_t)x <= (int64_t)max - y))
        return 1;
    if (required) {
        overflow_warning();
        return 1;
    }
    return 0;
}

int difference_fits_int(int x, int y, int min, int max, int required) {
    return sum_fits_int(x, wrap_neg(y), min, max, required);
}

int product_fits_int(int x, int y, int min, int max, int required) {
    if (x == 0 || x == 1 || y == 0 || y == 1
        || (x < 0 && y < 0 && wrap_neg(x) <= max / wrap_neg(y))
        || (x < 0 && y > 0 && x >= min / y)
        || (y < 0 && x > 0 && y >= min / x)
        || (x > 0 && y > 0 && x <= max / y))
        return 1;
    if (required) {
        overflow_warning();
        return 1;
    }
    return 0;
}

int quotient_fits_int(int x, int y, int min, int max, int required) {
    (void)max;
    if (!(y == 0 || (x == min && y == -1)))
        return 1;
    if (required) {
        overflow_warning();
        return 1;
    }
    return 0;
}

int sum_fits_double(double x, double y, double min, double max, int required) {
    if (x == 0 || y == 0 || (x < 0 && y < 0 && x >= min - y) || (x < 0 && y > 0)
        || (x > 0 && y < 0) || (x > 0 && y > 0 && x <= max - y))
        return 1;
    if (required) {
        overflow_warning();
        return 1;
    }
    return 0;
}

int difference_fits_double(double x, double y, double min, double max, int required) {
    return sum_fits_double(x, -y, min, max, required);
}

int product_fits_double(double x, double y, double min, double max, int required) {
    if ((x >= -1 && x <= 1) || (y >= -1 && y <= 1)
        || (x < 0 && y < 0 && -x <= max / -y)
        || (x < 0 && y > 0 && x >= min / y)
        || (y < 0 && x > 0 && y >= min / x)
        || (x > 0 && y > 0 && x <= max / y))
        return 1;
    if (required) {
        overflow_warning();
        return 1;
    }
    return 0;
}

int quotient_fits_double(double x, double y, double min, double max, int required) {
    (void)min;
    double X = std::fabs(x), Y = std::fabs(y);
    if (!(Y == 0 || (Y < 1 && X > max * Y)))
        return 1;
    if (required) {
        overflow_warning();
        return 1;
    }
    return 0;
}

int power_of_two_log(unsigned u) {
    if (u <= 1 || (u & (u - 1)) != 0)
        return 0;
    int n = 0;
    while (u > 1) {
        u >>= 1;
        n++;
    }
    return n;
}

namespace {

// The fit check of a left shift: the product with 2 to the r, where a count
// of 32 or more (types wider than 32 bits) fits only a zero operand.
int shift_fits_int(int x, int r, int min, int max, int required) {
    if (r < 32)
        return product_fits_int(x, shift_left(1, r), min, max, required);
    if (x == 0)
        return 1;
    if (required) {
        overflow_warning();
        return 1;
    }
    return 0;
}

// The operand x reduced to its effects, followed by the constant c.
Tree *sequence(Tree *x, Tree *c, Type *ty) {
    return new_tree(RIGHT, ty, reduce_to_effects(x), c);
}

// A constant conversion whose value lies outside the range of ty warns,
// unless it is an explicit cast, and folds only while a constant is required.
bool fold_conversion(Tree *l, Type *ty, bool outside) {
    if (outside && explicit_cast == 0)
        report_warning("overflow in converting constant expression from `%t' to `%t'\n",
                       l->type, ty);
    return constant_required > 0 || !outside;
}

// A constant shift count outside the width of ty warns; the shift stays.
void check_shift_count(Tree *r, Type *ty, int width) {
    if (r->op == CNSTI && (r->u.value.ival < 0 || r->u.value.ival >= width))
        report_warning("shifting an `%t' by %d bits is undefined\n", ty, r->u.value.ival);
}

// The integer constant r fits a long, as step of an address.
bool fits_long(Tree *r) {
    Limits lim = limits_of(longtype);
    if (r->op == CNSTI)
        return r->u.value.ival >= lim.min.ival && r->u.value.ival <= lim.max.ival;
    if (r->op == CNSTU)
        return r->u.value.uval <= (unsigned)lim.max.ival;
    return false;
}

// The offset of the integer constant r as a long, or false when its
// conversion does not give a constant.
bool long_offset(Tree *r, int *n) {
    Tree *c = cast_tree(r, longtype);
    if (c->op != CNSTI && c->op != CNSTU)
        return false;
    *n = c->u.value.ival;
    return true;
}

Tree *fold_pointer_add(int op, Type *ty, Tree *l, Tree *r) {
    // Two constants: the address moves at once.
    if (l->op == CNSTP && (r->op == CNSTI || r->op == CNSTU)) {
        Tree *p = new_tree(CNSTP, ty, nullptr, nullptr);
        uint32_t n = r->op == CNSTI ? (uint32_t)r->u.value.ival : r->u.value.uval;
        p->u.value.pval = pointer_value(address_of(l->u.value.pval) + n);
        return p;
    }
    if (r->op == CNSTP && (l->op == CNSTI || l->op == CNSTU))
        return fold_pointer_add(op, ty, r, l);
    if (is_const(l) && !is_const(r)) {
        Tree *s = l;
        l = r;
        r = s;
    }
    if (is_int_zero(r, CNSTI) || is_int_zero(r, CNSTU))
        return retype_tree(l, ty);
    if (l->op == ADDRGP && l->u.sym->generated
        && ((r->op == CNSTI && (r->u.value.ival < -32768 || r->u.value.ival > 32767))
            || (r->op == CNSTU && r->u.value.uval > 65536)))
        return new_tree(op, ty, l, r);
    int n;
    if (IR->address != nullptr && is_address(l) && fits_long(r) && long_offset(r, &n))
        return address_plus_constant(l, n, ty);
    if (IR->address != nullptr && l->op == ADDP && is_address(l->kids[1]) && fits_long(r)
        && long_offset(r, &n))
        return fold_tree(ADDP, ty, l->kids[0], address_plus_constant(l->kids[1], n, ty));
    if ((l->op == ADDI || l->op == SUBI) && l->kids[1]->op == CNSTI && is_address(r))
        return fold_tree(ADDP, ty, l->kids[0],
                         fold_tree(l->op == ADDI ? ADDP : SUBP, ty, r, l->kids[1]));
    // The two offsets of a reassociated sum may differ in signedness (a
    // member offset and an unsigned index); the sum takes the type of the
    // inner one, so that its operands agree.
    if (l->op == ADDP && is_const(l->kids[1]) && is_const(r))
        return fold_tree(ADDP, ty, l->kids[0],
                         fold_tree(ADD, l->kids[1]->type, l->kids[1],
                                   cast_tree(r, l->kids[1]->type)));
    if (l->op == ADDI && is_const(l->kids[1]) && r->op == ADDP && is_const(r->kids[1])) {
        Tree *sum = fold_tree(ADD, r->kids[1]->type, cast_tree(l->kids[1], r->kids[1]->type),
                              r->kids[1]);
        return fold_tree(ADDP, ty, l->kids[0], fold_tree(ADDP, ty, r->kids[0], sum));
    }
    if (l->op == RIGHT && l->kids[1] != nullptr)
        return new_tree(RIGHT, ty, l->kids[0], fold_tree(ADDP, ty, l->kids[1], r));
    if (l->op == RIGHT && l->kids[0] != nullptr)
        return new_tree(RIGHT, ty, fold_tree(ADDP, ty, l->kids[0], r), nullptr);
    return new_tree(op, ty, l, r);
}

// The mask of a bit field's bits within its unit.
unsigned field_unit_mask(Field *f) {
    unsigned m = f->bit_width >= 8 * unsignedtype->size ? ~0u : width_mask(f->bit_width);
    int shift = f->bit_pos - 1;
    return shift >= 32 ? 0 : m << shift;
}

}  // namespace

Tree *fold_tree(int op, Type *ty, Tree *l, Tree *r) {
    if (optype(op) == 0)
        op = (op + type_suffix_code(ty)) & 0x3ff;
    // The result's width in bits.  Only scalar results use it; an aggregate
    // may be too large for its width to fit an int.
    int W = isscalar(ty) ? 8 * ty->size : 0;
    auto swap = [&] {
        Tree *s = l;
        l = r;
        r = s;
    };
    auto both = [&](int c) { return l->op == c && r->op == c; };
    switch (op) {
    // Conversions of constants.
    case CVII:
        if (l->op == CNSTI) {
            Limits lim = limits_of(ty);
            int v = l->u.value.ival;
            if (fold_conversion(l, ty, v < lim.min.ival || v > lim.max.ival))
                return constant_tree(ty, (int)sign_extend((unsigned)v, W));
        }
        break;
    case CVIU:
        if (l->op == CNSTI) {
            Limits lim = limits_of(ty);
            unsigned v = (unsigned)l->u.value.ival;
            if (fold_conversion(l, ty, v < lim.min.uval || v > lim.max.uval))
                return constant_tree(ty, v & width_mask(W));
        }
        break;
    case CVUI:
        if (l->op == CNSTU) {
            Limits lim = limits_of(ty);
            unsigned v = l->u.value.uval;
            if (fold_conversion(l, ty, v > (unsigned)lim.max.ival))
                return constant_tree(ty, (int)sign_extend(v, W));
        }
        break;
    case CVUU:
        if (l->op == CNSTU) {
            Limits lim = limits_of(ty);
            unsigned v = l->u.value.uval;
            if (fold_conversion(l, ty, v < lim.min.uval || v > lim.max.uval))
                return constant_tree(ty, v & width_mask(W));
        }
        break;
    case CVPU:
        if (l->op == CNSTP) {
            Limits lim = limits_of(ty);
            uint32_t v = address_of(l->u.value.pval);
            if (fold_conversion(l, ty, v < lim.min.uval || v > lim.max.uval))
                return constant_tree(ty, (unsigned)v);
        }
        break;
    case CVUP:
        if (l->op == CNSTU) {
            Limits lim = limits_of(ty);
            unsigned v = l->u.value.uval;
            if (fold_conversion(l, ty, v < lim.min.uval || v > lim.max.uval))
                return constant_tree(ty, pointer_value(v));
        }
        break;
    case CVPP:
        if (l->op == CNSTP) {
            Limits lim = limits_of(ty);
            uint32_t v = address_of(l->u.value.pval);
            if (fold_conversion(l, ty, v < lim.min.uval || v > lim.max.uval))
                return constant_tree(ty, l->u.value.pval);
        }
        break;
    case CVIF:
        if (l->op == CNSTI) {
            Limits lim = limits_of(ty);
            double d = l->u.value.ival;
            if (fold_conversion(l, ty, d < lim.min.dval || d > lim.max.dval))
                return constant_tree(ty, d);
        }
        break;
    case CVUF:
        if (l->op == CNSTU) {
            Limits lim = limits_of(ty);
            double d = l->u.value.uval;
            if (fold_conversion(l, ty, d < lim.min.dval || d > lim.max.dval))
                return constant_tree(ty, d);
        }
        break;
    case CVFI:
        if (l->op == CNSTF) {
            Limits lim = limits_of(ty);
            double d = l->u.value.dval;
            bool outside = d < (double)lim.min.ival || d > (double)lim.max.ival;
            // Inside the range the truncation is exact; outside it the value
            // is reduced to 32 bits like every other wrapped constant.
            int v = outside || std::isnan(d) ? truncate_to_int(d) : (int)d;
            if (fold_conversion(l, ty, outside))
                return constant_tree(ty, v);
        }
        break;
    case CVFF:
        if (l->op == CNSTF) {
            Limits lim = limits_of(ty);
            double d = l->u.value.dval;
            bool outside = d < lim.min.dval || d > lim.max.dval;
            double v = d < lim.min.dval ? lim.min.dval : d > lim.max.dval ? lim.max.dval : d;
            if (ty->size == 4 && !std::isnan(v))
                v = (float)v;
            if (fold_conversion(l, ty, outside))
                return constant_tree(ty, v);
        }
        break;

    // Integer arithmetic.
    case ADDI:
        if (both(CNSTI)) {
            Limits lim = limits_of(ty);
            if (sum_fits_int(l->u.value.ival, r->u.value.ival, lim.min.ival, lim.max.ival,
                             constant_required))
                return constant_tree(ty, wrap_add(l->u.value.ival, r->u.value.ival));
        }
        if (is_const(l) && !is_const(r))
            swap();
        if (is_int_zero(r, CNSTI))
            return l;
        break;
    case ADDU:
        if (both(CNSTU))
            return constant_tree(ty, l->u.value.uval + r->u.value.uval);
        if (is_const(l) && !is_const(r))
            swap();
        if (is_int_zero(r, CNSTU))
            return l;
        break;
    case SUBI:
        if (both(CNSTI)) {
            Limits lim = limits_of(ty);
            if (difference_fits_int(l->u.value.ival, r->u.value.ival, lim.min.ival,
                                    lim.max.ival, constant_required))
                return constant_tree(ty, wrap_sub(l->u.value.ival, r->u.value.ival));
        }
        if (is_int_zero(r, CNSTI))
            return l;
        break;
    case SUBU:
        if (both(CNSTU))
            return constant_tree(ty, l->u.value.uval - r->u.value.uval);
        if (is_int_zero(r, CNSTU))
            return l;
        break;
    case MULI:
        if (is_const(r) && !is_const(l))
            swap();
        if (both(CNSTI)) {
            Limits lim = limits_of(ty);
            if (product_fits_int(l->u.value.ival, r->u.value.ival, lim.min.ival, lim.max.ival,
                                 constant_required))
                return constant_tree(ty, wrap_mul(l->u.value.ival, r->u.value.ival));
        }
        if (l->op == CNSTI && (r->op == ADDI || r->op == SUBI) && r->kids[1]->op == CNSTI) {
            Tree *a = fold_tree(MUL, ty, l, r->kids[0]);
            Tree *b = fold_tree(MUL, ty, l, r->kids[1]);
            return fold_tree(r->op == ADDI ? ADD : SUB, ty, a, b);
        }
        if (l->op == CNSTI && l->u.value.ival > 0) {
            int n = power_of_two_log((unsigned)l->u.value.ival);
            if (n != 0)
                return fold_tree(LSH, ty, r, constant_tree(inttype, n));
        }
        if (l->op == CNSTI && l->u.value.ival == 1)
            return r;
        break;
    case MULU:
        if (is_const(r) && !is_const(l))
            swap();
        if (l->op == CNSTU) {
            int n = power_of_two_log(l->u.value.uval);
            if (n != 0)
                return fold_tree(LSH, ty, r, constant_tree(inttype, n));
        }
        if (both(CNSTU))
            return constant_tree(ty, l->u.value.uval * r->u.value.uval);
        if (l->op == CNSTU && l->u.value.uval == 1)
            return r;
        break;
    case DIVI: {
        if (r->op == CNSTI && r->u.value.ival == 1)
            return l;
        Limits lim = limits_of(ty);
        if (is_int_zero(r, CNSTI)
            || (l->op == CNSTI && l->u.value.ival == lim.min.ival && r->op == CNSTI
                && r->u.value.ival == -1))
            break;
        if (both(CNSTI)
            && quotient_fits_int(l->u.value.ival, r->u.value.ival, lim.min.ival, lim.max.ival,
                                 constant_required))
            return constant_tree(ty, wrap_div(l->u.value.ival, r->u.value.ival));
        break;
    }
    case DIVU:
        if (r->op == CNSTU && r->u.value.uval == 1)
            return l;
        if (is_int_zero(r, CNSTU))
            break;
        if (r->op == CNSTU) {
            int n = power_of_two_log(r->u.value.uval);
            if (n != 0)
                return fold_tree(RSH, ty, l, constant_tree(inttype, n));
        }
        if (both(CNSTU))
            return constant_tree(ty, l->u.value.uval / r->u.value.uval);
        break;
    case MODI: {
        Limits lim = limits_of(ty);
        if (is_int_zero(r, CNSTI)
            || (l->op == CNSTI && l->u.value.ival == lim.min.ival && r->op == CNSTI
                && r->u.value.ival == -1))
            break;
        if (both(CNSTI)
            && quotient_fits_int(l->u.value.ival, r->u.value.ival, lim.min.ival, lim.max.ival,
                                 constant_required))
            return constant_tree(ty, wrap_mod(l->u.value.ival, r->u.value.ival));
        if (r->op == CNSTI && r->u.value.ival == 1)
            return sequence(l, constant_tree(ty, 0), ty);
        break;
    }
    case MODU:
        if (r->op == CNSTU && power_of_two_log(r->u.value.uval) != 0)
            return integer_operator_tree(BAND, l, constant_tree(ty, r->u.value.uval - 1));
        if (is_int_zero(r, CNSTU))
            break;
        if (both(CNSTU))
            return constant_tree(ty, l->u.value.uval % r->u.value.uval);
        break;
    case LSHI:
        if (is_int_zero(r, CNSTI))
            return l;
        if (both(CNSTI)) {
            int n = r->u.value.ival;
            Limits lim = limits_of(ty);
            if (n >= 0 && n < 8 * l->type->size
                && shift_fits_int(l->u.value.ival, n, lim.min.ival, lim.max.ival,
                                  constant_required))
                return constant_tree(ty, shift_left(l->u.value.ival, n));
        }
        check_shift_count(r, ty, W);
        break;
    case LSHU:
        if (is_int_zero(r, CNSTI))
            return l;
        if (l->op == CNSTU && r->op == CNSTI && r->u.value.ival >= 0
            && r->u.value.ival < 8 * l->type->size)
            return constant_tree(ty, shift_left(l->u.value.uval, r->u.value.ival));
        check_shift_count(r, ty, W);
        break;
    case RSHI:
        if (is_int_zero(r, CNSTI))
            return l;
        if (both(CNSTI) && r->u.value.ival >= 0 && r->u.value.ival < 8 * l->type->size)
            return constant_tree(ty, shift_right(l->u.value.ival, r->u.value.ival,
                                                 8 * l->type->size));
        check_shift_count(r, ty, W);
        break;
    case RSHU:
        if (is_int_zero(r, CNSTI))
            return l;
        if (l->op == CNSTU && r->op == CNSTI && r->u.value.ival >= 0
            && r->u.value.ival < 8 * l->type->size)
            return constant_tree(ty, shift_right(l->u.value.uval, r->u.value.ival));
        check_shift_count(r, ty, W);
        break;
    case BANDI:
        if (both(CNSTI))
            return constant_tree(ty, l->u.value.ival & r->u.value.ival);
        if (is_const(l) && !is_const(r))
            swap();
        if (r->op == CNSTI && (unsigned)r->u.value.ival == width_mask(W))
            return l;
        if (is_int_zero(r, CNSTI))
            return sequence(l, constant_tree(ty, 0), ty);
        break;
    case BANDU:
        if (both(CNSTU))
            return constant_tree(ty, l->u.value.uval & r->u.value.uval);
        if (is_const(l) && !is_const(r))
            swap();
        if (r->op == CNSTU && r->u.value.uval == width_mask(W))
            return l;
        if (is_int_zero(r, CNSTU))
            return sequence(l, constant_tree(ty, 0u), ty);
        break;
    case BORI:
        if (both(CNSTI))
            return constant_tree(ty, l->u.value.ival | r->u.value.ival);
        if (is_const(l) && !is_const(r))
            swap();
        if (is_int_zero(r, CNSTI))
            return l;
        break;
    case BORU:
        if (both(CNSTU))
            return constant_tree(ty, l->u.value.uval | r->u.value.uval);
        if (is_const(l) && !is_const(r))
            swap();
        if (is_int_zero(r, CNSTU))
            return l;
        break;
    case BXORI:
        if (both(CNSTI))
            return constant_tree(ty, l->u.value.ival ^ r->u.value.ival);
        if (is_const(l) && !is_const(r))
            swap();
        if (is_int_zero(r, CNSTI))
            return l;
        break;
    case BXORU:
        if (both(CNSTU))
            return constant_tree(ty, l->u.value.uval ^ r->u.value.uval);
        if (is_const(l) && !is_const(r))
            swap();
        if (is_int_zero(r, CNSTU))
            return l;
        break;
    case BCOMI:
        if (l->op == CNSTI)
            return constant_tree(ty, (int)sign_extend(~(unsigned)l->u.value.ival & width_mask(W), W));
        if (l->op == BCOMI)
            return l->kids[0];
        break;
    case BCOMU:
        if (l->op == CNSTU)
            return constant_tree(ty, ~l->u.value.uval & width_mask(W));
        if (l->op == BCOMU)
            return l->kids[0];
        break;
    case NEGI:
        if (l->op == CNSTI) {
            Limits lim = limits_of(ty);
            bool smallest = l->u.value.ival == lim.min.ival;
            if (constant_required > 0 && smallest)
                overflow_warning();
            if (constant_required > 0 || !smallest)
                return constant_tree(ty, wrap_neg(l->u.value.ival));
            break;
        }
        if (l->op == NEGI)
            return l->kids[0];
        break;

    // Floating arithmetic.
    case ADDF:
        if (both(CNSTF)) {
            Limits lim = limits_of(ty);
            if (sum_fits_double(l->u.value.dval, r->u.value.dval, lim.min.dval, lim.max.dval,
                                constant_required))
                return constant_tree(ty, l->u.value.dval + r->u.value.dval);
        }
        if (is_const(l) && !is_const(r))
            swap();
        break;
    case SUBF:
        if (both(CNSTF)) {
            Limits lim = limits_of(ty);
            if (difference_fits_double(l->u.value.dval, r->u.value.dval, lim.min.dval,
                                       lim.max.dval, constant_required))
                return constant_tree(ty, l->u.value.dval - r->u.value.dval);
        }
        break;
    case MULF:
        if (both(CNSTF)) {
            Limits lim = limits_of(ty);
            if (product_fits_double(l->u.value.dval, r->u.value.dval, lim.min.dval,
                                    lim.max.dval, constant_required))
                return constant_tree(ty, l->u.value.dval * r->u.value.dval);
        }
        if (is_const(r) && !is_const(l))
            swap();
        break;
    case DIVF:
        if (both(CNSTF)) {
            Limits lim = limits_of(ty);
            if (quotient_fits_double(l->u.value.dval, r->u.value.dval, lim.min.dval,
                                     lim.max.dval, constant_required))
                return constant_tree(ty, ieee_divide(l->u.value.dval, r->u.value.dval));
        }
        break;
    case NEGF:
        if (l->op == CNSTF)
            return constant_tree(ty, -l->u.value.dval);
        if (l->op == NEGF)
            return l->kids[0];
        break;

    // Comparisons.
    case EQI: case NEI: case EQU: case NEU: {
        bool eq = generic(op) == EQ;
        int c = optype(op) == I ? CNSTI : CNSTU;
        if (both(c)) {
            bool same = c == CNSTI ? l->u.value.ival == r->u.value.ival
                                   : l->u.value.uval == r->u.value.uval;
            return constant_tree(inttype, (int)(same == eq));
        }
        if (is_const(l) && !is_const(r))
            swap();
        // A test of a bit field against 0 tests its bits in the unit; so
        // does a test of its value promoted to int.
        Tree *f = l->op == CVUI && generic(l->kids[0]->op) == FIELD ? l->kids[0] : l;
        if (generic(f->op) == FIELD && is_int_zero(r, c)) {
            Tree *bits = integer_operator_tree(
                BAND, f->kids[0], constant_tree(unsignedtype, field_unit_mask(f->u.field)));
            return equality_tree(eq ? EQ : NE, bits, r);
        }
        break;
    }
    case EQF: case NEF:
        if (both(CNSTF)) {
            double x = l->u.value.dval, y = r->u.value.dval;
            return constant_tree(inttype, (int)(op == EQF ? x == y : x != y));
        }
        if (is_const(l) && !is_const(r))
            swap();
        break;
    case GEI: case GTI: case LEI: case LTI:
        if (both(CNSTI)) {
            int x = l->u.value.ival, y = r->u.value.ival;
            bool v = op == GEI ? x >= y : op == GTI ? x > y : op == LEI ? x <= y : x < y;
            return constant_tree(inttype, (int)v);
        }
        break;
    case GEF: case GTF: case LEF: case LTF:
        if (both(CNSTF)) {
            double x = l->u.value.dval, y = r->u.value.dval;
            bool v = op == GEF ? x >= y : op == GTF ? x > y : op == LEF ? x <= y : x < y;
            return constant_tree(inttype, (int)v);
        }
        break;
    case GEU:
        if (is_int_zero(r, CNSTU)) {
            report_warning("result of unsigned comparison is constant\n");
            return sequence(l, constant_tree(inttype, 1), inttype);
        }
        if (both(CNSTU))
            return constant_tree(inttype, (int)(l->u.value.uval >= r->u.value.uval));
        if (is_int_zero(l, CNSTU))
            return equality_tree(EQ, r, l);
        break;
    case GTU:
        if (is_int_zero(l, CNSTU)) {
            report_warning("result of unsigned comparison is constant\n");
            return sequence(r, constant_tree(inttype, 0), inttype);
        }
        if (both(CNSTU))
            return constant_tree(inttype, (int)(l->u.value.uval > r->u.value.uval));
        if (is_int_zero(r, CNSTU))
            return equality_tree(NE, l, r);
        break;
    case LEU:
        if (is_int_zero(l, CNSTU)) {
            report_warning("result of unsigned comparison is constant\n");
            return sequence(r, constant_tree(inttype, 1), inttype);
        }
        if (both(CNSTU))
            return constant_tree(inttype, (int)(l->u.value.uval <= r->u.value.uval));
        if (is_int_zero(r, CNSTU))
            return equality_tree(EQ, l, r);
        break;
    case LTU:
        if (is_int_zero(r, CNSTU)) {
            report_warning("result of unsigned comparison is constant\n");
            return sequence(l, constant_tree(inttype, 0), inttype);
        }
        if (both(CNSTU))
            return constant_tree(inttype, (int)(l->u.value.uval < r->u.value.uval));
        if (is_int_zero(l, CNSTU))
            return equality_tree(NE, r, l);
        break;

    // Logical operators carry no suffix.
    case AND + I:
        op = AND;
        if (l->op == CNSTI)
            return l->u.value.ival != 0 ? condition_tree(r) : l;
        break;
    case OR + I:
        op = OR;
        if (l->op == CNSTI)
            return l->u.value.ival != 0 ? constant_tree(ty, 1) : condition_tree(r);
        break;
    case NOT + I:
        op = NOT;
        if (l->op == CNSTI)
            return constant_tree(ty, (int)(l->u.value.ival == 0));
        break;

    // Pointer arithmetic.
    case ADDP:
        return fold_pointer_add(op, ty, l, r);
    case SUBP:
        if (both(CNSTP))
            return constant_tree(ty, pointer_value(address_of(l->u.value.pval)
                                                   - address_of(r->u.value.pval)));
        if (r->op == CNSTI || r->op == CNSTU) {
            int n = r->op == CNSTI ? r->u.value.ival : (int)r->u.value.uval;
            return fold_tree(ADD, ty, l, constant_tree(inttype, wrap_neg(n)));
        }
        if (is_address(l) && r->op == ADDI && r->kids[1]->op == CNSTI)
            return fold_tree(SUB, ty, fold_tree(SUB, ty, l, r->kids[1]), r->kids[0]);
        break;

    default:
        assert(0);
    }
    return new_tree(op, ty, l, r);
}

Tree *address_plus_constant(Tree *e, int n, Type *ty) {
    Symbol *p = e->u.sym;
    bool is_static = p->scope == GLOBAL || p->sclass == STATIC || p->sclass == EXTERN;
    Symbol *q = arena_new<Symbol>(is_static ? ARENA_PERM : ARENA_FUNC);
    q->name = intern_decimal(reserve_label_numbers(1));
    q->sclass = p->sclass;
    q->scope = p->scope;
    assert(isptr(ty) || isarray(ty));
    q->type = isptr(ty) ? unqual(ty)->type : ty;
    q->temporary = p->temporary;
    q->generated = p->generated;
    q->addressed = p->addressed;
    q->computed = 1;
    q->defined = 1;
    q->ref = 1.0;
    assert(IR->address);
    if (is_static) {
        if (p->sclass == AUTO)
            q->sclass = STATIC;
        IR->address(q, p, n);
    } else {
        add_local(p);
        CodeEntry *c = new_code_entry(CODE_ADDRESS);
        c->u.address.sym = q;
        c->u.address.base = p;
        c->u.address.offset = n;
    }
    Tree *t = new_tree(e->op, ty, nullptr, nullptr);
    t->u.sym = q;
    return t;
}

Tree *constant_expression(int stop) {
    constant_required++;
    Tree *p = assignment_expression(stop);
    constant_required--;
    return p;
}

int integer_constant_expression(int stop, int dflt) {
    Tree *p = constant_expression(stop);
    constant_required++;
    int n = dflt;
    if (p->op == CNSTI || p->op == CNSTU) {
        Tree *c = cast_tree(p, inttype);
        if (c->op == CNSTI)
            n = c->u.value.ival;
    } else
        report_error("integer expression must be constant\n");
    constant_required--;
    return n;
}
