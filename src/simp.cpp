// The constant folder.  Every operator tree is built through fold_tree, which
// folds constant operands, applies identities and strength reductions, and
// moves addresses by constant offsets.  Integer constants of types wider
// than 4 bytes are 64-bit values, the others 32-bit values whatever the
// size of their type; the arithmetic on them is done in 64-bit unsigned host
// arithmetic and then wrapped to the constant's width, so that no operand
// can make the host's own arithmetic undefined.  Whether an overflowing
// result is folded depends on constant_required: while a constant is
// required it is folded with a warning, otherwise the tree is left for run
// time.
#include "ansic.h"

#include <cmath>
#include <limits>
#include <utility>

int constant_required;
int explicit_cast;

namespace {

// The value v wrapped to bits (32 or 64) as a signed value.
long long wrap(unsigned long long v, int bits) {
    return bits == 64 ? (long long)v : (long long)(int)(unsigned)v;
}

// The width in which the negations of the range checks wrap: 64 bits for
// the limits of a type wider than 32 bits, else 32.
int bits_of_limits(long long max) { return max > std::numeric_limits<int>::max() ? 64 : 32; }

long long wrap_neg(long long x, int bits) { return wrap(0ull - (unsigned long long)x, bits); }

// Division and remainder of operands that fit_quotient admitted; the
// quotient of the smallest value by -1 wraps.
unsigned long long wrap_div(long long x, long long y) {
    return y == -1 ? 0ull - (unsigned long long)x : (unsigned long long)(x / y);
}
unsigned long long wrap_mod(long long x, long long y) {
    return y == -1 ? 0 : (unsigned long long)(x % y);
}

// The value of a shift by r of a value of bits bits; a type wider than its
// value's bits allows counts from there up, and the result is then what
// remains of the wider one.
unsigned long long shift_left(unsigned long long x, long long r, int bits) {
    return r >= bits ? 0 : x << r;
}
unsigned long long shift_right(unsigned long long x, long long r) { return r >= 64 ? 0 : x >> r; }

unsigned long long shift_right(long long x, long long r, int width, int bits) {
    if (r >= bits)
        return x < 0 ? ~0ull : 0;
    unsigned long long v = (unsigned long long)(x >> r);
    if (x < 0) {
        long long pos = width - r;
        v |= pos <= 0 ? ~0ull : pos < 64 ? ~0ull << pos : 0ull;
    }
    return v;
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

// A double truncated toward zero and reduced to bits (32 or 64) bits; NaN
// and the infinities give 0.  Used only for values outside the range of
// the type that are folded because a constant is required.
unsigned long long truncate_to_bits(double d, int bits) {
    if (!std::isfinite(d))
        return 0;
    double modulus = bits == 64 ? 18446744073709551616.0 : 4294967296.0;
    double m = std::fmod(std::trunc(d), modulus);
    if (m < 0)
        return 0ull - (unsigned long long)-m;
    return (unsigned long long)m;
}

unsigned long long width_mask(int w) { return w >= 64 ? ~0ull : (1ull << w) - 1; }

unsigned long long sign_extend(unsigned long long v, int w) {
    if (w >= 64)
        return v;
    if (v & (1ull << (w - 1)))
        return v | ~0ull << (w - 1);
    return v & width_mask(w);
}

// A pointer constant holds a target address of the width of its type.
void *pointer_value(unsigned long long address, Type *ty) {
    return (void *)(uintptr_t)(value_bits(ty) == 64 ? address : (unsigned)address);
}
unsigned long long address_of(void *p) { return (unsigned long long)(uintptr_t)p; }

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

int sum_fits_int(long long x, long long y, long long min, long long max, int required) {
    if (x == 0 || y == 0 || (x < 0 && y < 0 && x >= min - y)
        || (x < 0 && y > 0) || (x > 0 && y < 0)
        || (x > 0 && y > 0 && x <= max - y))
        return 1;
    if (required) {
        overflow_warning();
        return 1;
    }
    return 0;
}

int difference_fits_int(long long x, long long y, long long min, long long max, int required) {
    return sum_fits_int(x, wrap_neg(y, bits_of_limits(max)), min, max, required);
}

int product_fits_int(long long x, long long y, long long min, long long max, int required) {
    int bits = bits_of_limits(max);
    if (x == 0 || x == 1 || y == 0 || y == 1
        || (x < 0 && y < 0 && wrap_neg(x, bits) <= max / wrap_neg(y, bits))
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

int quotient_fits_int(long long x, long long y, long long min, long long max, int required) {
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

int power_of_two_log(unsigned long long u) {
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
// beyond the bits of the value (a type wider than 8 bytes) fits only a zero
// operand.
int shift_fits_int(long long x, long long r, long long min, long long max, int required,
                   int bits) {
    if (r < bits)
        return product_fits_int(x, wrap(shift_left(1, r, bits), bits), min, max, required);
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
        report_warning("shifting an `%t' by %d bits is undefined\n", ty, (int)r->u.value.ival);
}

// The integer constant r fits a long, as step of an address.  The step
// that moves an address symbol is an int, so where long is wider a step
// must fit an int as well.
bool fits_long(Tree *r) {
    Limits lim = limits_of(longtype);
    long long min = std::max(lim.min.ival, (long long)std::numeric_limits<int>::min());
    long long max = std::min(lim.max.ival, (long long)std::numeric_limits<int>::max());
    if (r->op == CNSTI)
        return r->u.value.ival >= min && r->u.value.ival <= max;
    if (r->op == CNSTU)
        return r->u.value.uval <= (unsigned long long)max;
    return false;
}

// The offset of the integer constant r as a long, or false when its
// conversion does not give a constant.
bool long_offset(Tree *r, int *n) {
    Tree *c = cast_tree(r, longtype);
    if (c->op != CNSTI && c->op != CNSTU)
        return false;
    *n = (int)c->u.value.ival;
    return true;
}

Tree *fold_pointer_add(int op, Type *ty, Tree *l, Tree *r) {
    // Two constants: the address moves at once.
    if (l->op == CNSTP && (r->op == CNSTI || r->op == CNSTU)) {
        Tree *p = new_tree(CNSTP, ty, nullptr, nullptr);
        p->u.value.pval = pointer_value(address_of(l->u.value.pval) + r->u.value.uval, ty);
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
    unsigned m = f->bit_width >= 8 * unsignedtype->size ? ~0u : (unsigned)width_mask(f->bit_width);
    int shift = f->bit_pos - 1;
    return shift >= 32 ? 0 : m << shift;
}

// The additive and bitwise operators share one shape: two constants fold
// (a signed sum or difference only when it fits, see sum_fits_int), a
// constant on the left of a commutative operator moves to the right, and
// the identity on the right is dropped: 0, or for BAND all ones, while a
// BAND with 0 leaves only the effects of its left operand.
using Word = unsigned long long;

struct IntegerRow {
    int op;  // generic operator
    Word (*value)(Word x, Word y);
    // signed operands
    int (*fits)(long long x, long long y, long long min, long long max, int required);
    bool commutes;
};

constexpr IntegerRow integer_rows[] = {
    {ADD, [](Word x, Word y) { return x + y; }, sum_fits_int, true},
    {SUB, [](Word x, Word y) { return x - y; }, difference_fits_int, false},
    {BAND, [](Word x, Word y) { return x & y; }, nullptr, true},
    {BOR, [](Word x, Word y) { return x | y; }, nullptr, true},
    {BXOR, [](Word x, Word y) { return x ^ y; }, nullptr, true},
};

bool both(Tree *l, Tree *r, int c) { return l->op == c && r->op == c; }

Tree *fold_integer_row(const IntegerRow &row, int op, Type *ty, Tree *l, Tree *r) {
    int c = optype(op) == I ? CNSTI : CNSTU;
    if (both(l, r, c)) {
        Limits lim = limits_of(ty);
        if (c == CNSTU || row.fits == nullptr
            || row.fits(l->u.value.ival, r->u.value.ival, lim.min.ival, lim.max.ival,
                        constant_required))
            return wide_constant_tree(ty, row.value(l->u.value.uval, r->u.value.uval));
    }
    if (row.commutes && is_const(l) && !is_const(r))
        std::swap(l, r);
    if (row.op == BAND && r->op == c && value_bits_of(r) == width_mask(8 * ty->size))
        return l;
    if (is_int_zero(r, c))
        return row.op == BAND ? sequence(l, constant_tree(ty, 0), ty) : l;
    return new_tree(op, ty, l, r);
}

// Conversions of constants.
Tree *fold_conversion_op(int op, Type *ty, Tree *l, Tree *r) {
    // The result's width in bits.  Only scalar results use it; an aggregate
    // may be too large for its width to fit an int.
    int W = isscalar(ty) ? 8 * ty->size : 0;
    switch (op) {
    case CVII:
        if (l->op == CNSTI) {
            Limits lim = limits_of(ty);
            long long v = l->u.value.ival;
            if (fold_conversion(l, ty, v < lim.min.ival || v > lim.max.ival))
                return wide_constant_tree(ty, sign_extend((Word)v, W));
        }
        break;
    case CVIU:
        if (l->op == CNSTI) {
            // The range test takes the value as unsigned in the operand's
            // width; the conversion extends its sign first.
            Limits lim = limits_of(ty);
            Word v = value_bits_of(l);
            if (fold_conversion(l, ty, v < lim.min.uval || v > lim.max.uval))
                return wide_constant_tree(ty, l->u.value.uval & width_mask(W));
        }
        break;
    case CVUI:
        if (l->op == CNSTU) {
            Limits lim = limits_of(ty);
            Word v = l->u.value.uval;
            if (fold_conversion(l, ty, v > (Word)lim.max.ival))
                return wide_constant_tree(ty, sign_extend(v, W));
        }
        break;
    case CVUU:
        if (l->op == CNSTU) {
            Limits lim = limits_of(ty);
            Word v = l->u.value.uval;
            if (fold_conversion(l, ty, v < lim.min.uval || v > lim.max.uval))
                return wide_constant_tree(ty, v & width_mask(W));
        }
        break;
    case CVPU:
        if (l->op == CNSTP) {
            Limits lim = limits_of(ty);
            Word v = address_of(l->u.value.pval);
            if (fold_conversion(l, ty, v < lim.min.uval || v > lim.max.uval))
                return wide_constant_tree(ty, v);
        }
        break;
    case CVUP:
        if (l->op == CNSTU) {
            Limits lim = limits_of(ty);
            Word v = l->u.value.uval;
            if (fold_conversion(l, ty, v < lim.min.uval || v > lim.max.uval))
                return constant_tree(ty, pointer_value(v, ty));
        }
        break;
    case CVPP:
        if (l->op == CNSTP) {
            Limits lim = limits_of(ty);
            Word v = address_of(l->u.value.pval);
            if (fold_conversion(l, ty, v < lim.min.uval || v > lim.max.uval))
                return constant_tree(ty, l->u.value.pval);
        }
        break;
    case CVIF:
        if (l->op == CNSTI) {
            Limits lim = limits_of(ty);
            double d = (double)l->u.value.ival;
            if (fold_conversion(l, ty, d < lim.min.dval || d > lim.max.dval))
                return constant_tree(ty, d);
        }
        break;
    case CVUF:
        if (l->op == CNSTU) {
            Limits lim = limits_of(ty);
            double d = (double)l->u.value.uval;
            if (fold_conversion(l, ty, d < lim.min.dval || d > lim.max.dval))
                return constant_tree(ty, d);
        }
        break;
    case CVFI:
        if (l->op == CNSTF) {
            Limits lim = limits_of(ty);
            int bits = value_bits(ty);
            double d = l->u.value.dval;
            // The largest 64-bit value is no double: its neighbour 2 to the
            // 63 lies outside already.
            bool outside = d < (double)lim.min.ival
                           || (bits == 64 ? d >= -(double)lim.min.ival
                                          : d > (double)lim.max.ival);
            // Inside the range the truncation is exact; outside it the value
            // is reduced to the constant's width like every other wrapped
            // constant.
            Word v = outside || std::isnan(d) ? truncate_to_bits(d, bits) : (Word)(long long)d;
            if (fold_conversion(l, ty, outside))
                return wide_constant_tree(ty, v);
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
    default:
        assert(0);
    }
    return new_tree(op, ty, l, r);
}

// Integer multiplication, division, shifts and unary operators.
Tree *fold_integer_op(int op, Type *ty, Tree *l, Tree *r) {
    // The result's width in bits.  Only scalar results use it; an aggregate
    // may be too large for its width to fit an int.
    int W = isscalar(ty) ? 8 * ty->size : 0;
    int bits = value_bits(ty);
    switch (op) {
    case MULI:
        if (is_const(r) && !is_const(l))
            std::swap(l, r);
        if (both(l, r, CNSTI)) {
            Limits lim = limits_of(ty);
            if (product_fits_int(l->u.value.ival, r->u.value.ival, lim.min.ival, lim.max.ival,
                                 constant_required))
                return wide_constant_tree(ty, l->u.value.uval * r->u.value.uval);
        }
        if (l->op == CNSTI && (r->op == ADDI || r->op == SUBI) && r->kids[1]->op == CNSTI) {
            Tree *a = fold_tree(MUL, ty, l, r->kids[0]);
            Tree *b = fold_tree(MUL, ty, l, r->kids[1]);
            return fold_tree(r->op == ADDI ? ADD : SUB, ty, a, b);
        }
        if (l->op == CNSTI && l->u.value.ival > 0) {
            int n = power_of_two_log(l->u.value.uval);
            if (n != 0)
                return fold_tree(LSH, ty, r, constant_tree(inttype, n));
        }
        if (l->op == CNSTI && l->u.value.ival == 1)
            return r;
        break;
    case MULU:
        if (is_const(r) && !is_const(l))
            std::swap(l, r);
        if (l->op == CNSTU) {
            int n = power_of_two_log(l->u.value.uval);
            if (n != 0)
                return fold_tree(LSH, ty, r, constant_tree(inttype, n));
        }
        if (both(l, r, CNSTU))
            return wide_constant_tree(ty, l->u.value.uval * r->u.value.uval);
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
        if (both(l, r, CNSTI)
            && quotient_fits_int(l->u.value.ival, r->u.value.ival, lim.min.ival, lim.max.ival,
                                 constant_required))
            return wide_constant_tree(ty, wrap_div(l->u.value.ival, r->u.value.ival));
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
        if (both(l, r, CNSTU))
            return wide_constant_tree(ty, l->u.value.uval / r->u.value.uval);
        break;
    case MODI: {
        Limits lim = limits_of(ty);
        if (is_int_zero(r, CNSTI)
            || (l->op == CNSTI && l->u.value.ival == lim.min.ival && r->op == CNSTI
                && r->u.value.ival == -1))
            break;
        if (both(l, r, CNSTI)
            && quotient_fits_int(l->u.value.ival, r->u.value.ival, lim.min.ival, lim.max.ival,
                                 constant_required))
            return wide_constant_tree(ty, wrap_mod(l->u.value.ival, r->u.value.ival));
        if (r->op == CNSTI && r->u.value.ival == 1)
            return sequence(l, constant_tree(ty, 0), ty);
        break;
    }
    case MODU:
        if (r->op == CNSTU && power_of_two_log(r->u.value.uval) != 0)
            return integer_operator_tree(BAND, l, wide_constant_tree(ty, r->u.value.uval - 1));
        if (is_int_zero(r, CNSTU))
            break;
        if (both(l, r, CNSTU))
            return wide_constant_tree(ty, l->u.value.uval % r->u.value.uval);
        break;
    case LSHI:
        if (is_int_zero(r, CNSTI))
            return l;
        if (both(l, r, CNSTI)) {
            long long n = r->u.value.ival;
            Limits lim = limits_of(ty);
            if (n >= 0 && n < 8 * l->type->size
                && shift_fits_int(l->u.value.ival, n, lim.min.ival, lim.max.ival,
                                  constant_required, bits))
                return wide_constant_tree(ty, shift_left(l->u.value.uval, n, bits));
        }
        check_shift_count(r, ty, W);
        break;
    case LSHU:
        if (is_int_zero(r, CNSTI))
            return l;
        if (l->op == CNSTU && r->op == CNSTI && r->u.value.ival >= 0
            && r->u.value.ival < 8 * l->type->size)
            return wide_constant_tree(ty, shift_left(l->u.value.uval, r->u.value.ival, bits));
        check_shift_count(r, ty, W);
        break;
    case RSHI:
        if (is_int_zero(r, CNSTI))
            return l;
        if (both(l, r, CNSTI) && r->u.value.ival >= 0 && r->u.value.ival < 8 * l->type->size)
            return wide_constant_tree(ty, shift_right(l->u.value.ival, r->u.value.ival,
                                                      8 * l->type->size, bits));
        check_shift_count(r, ty, W);
        break;
    case RSHU:
        if (is_int_zero(r, CNSTI))
            return l;
        if (l->op == CNSTU && r->op == CNSTI && r->u.value.ival >= 0
            && r->u.value.ival < 8 * l->type->size)
            return wide_constant_tree(ty, shift_right(l->u.value.uval, r->u.value.ival));
        check_shift_count(r, ty, W);
        break;
    case BCOMI:
        if (l->op == CNSTI)
            return wide_constant_tree(ty, sign_extend(~l->u.value.uval & width_mask(W), W));
        if (l->op == BCOMI)
            return l->kids[0];
        break;
    case BCOMU:
        if (l->op == CNSTU)
            return wide_constant_tree(ty, ~l->u.value.uval & width_mask(W));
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
                return wide_constant_tree(ty, 0ull - l->u.value.uval);
            break;
        }
        if (l->op == NEGI)
            return l->kids[0];
        break;
    default:
        assert(0);
    }
    return new_tree(op, ty, l, r);
}

// Floating arithmetic.
Tree *fold_floating_op(int op, Type *ty, Tree *l, Tree *r) {
    switch (op) {
    case ADDF:
        if (both(l, r, CNSTF)) {
            Limits lim = limits_of(ty);
            if (sum_fits_double(l->u.value.dval, r->u.value.dval, lim.min.dval, lim.max.dval,
                                constant_required))
                return constant_tree(ty, l->u.value.dval + r->u.value.dval);
        }
        if (is_const(l) && !is_const(r))
            std::swap(l, r);
        break;
    case SUBF:
        if (both(l, r, CNSTF)) {
            Limits lim = limits_of(ty);
            if (difference_fits_double(l->u.value.dval, r->u.value.dval, lim.min.dval,
                                       lim.max.dval, constant_required))
                return constant_tree(ty, l->u.value.dval - r->u.value.dval);
        }
        break;
    case MULF:
        if (both(l, r, CNSTF)) {
            Limits lim = limits_of(ty);
            if (product_fits_double(l->u.value.dval, r->u.value.dval, lim.min.dval,
                                    lim.max.dval, constant_required))
                return constant_tree(ty, l->u.value.dval * r->u.value.dval);
        }
        if (is_const(r) && !is_const(l))
            std::swap(l, r);
        break;
    case DIVF:
        if (both(l, r, CNSTF)) {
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
    default:
        assert(0);
    }
    return new_tree(op, ty, l, r);
}

// Comparisons.
Tree *fold_comparison(int op, Type *ty, Tree *l, Tree *r) {
    switch (op) {
    case EQI: case NEI: case EQU: case NEU: {
        bool eq = generic(op) == EQ;
        int c = optype(op) == I ? CNSTI : CNSTU;
        if (both(l, r, c)) {
            bool same = c == CNSTI ? l->u.value.ival == r->u.value.ival
                                   : l->u.value.uval == r->u.value.uval;
            return constant_tree(inttype, (int)(same == eq));
        }
        if (is_const(l) && !is_const(r))
            std::swap(l, r);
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
        if (both(l, r, CNSTF)) {
            double x = l->u.value.dval, y = r->u.value.dval;
            return constant_tree(inttype, (int)(op == EQF ? x == y : x != y));
        }
        if (is_const(l) && !is_const(r))
            std::swap(l, r);
        break;
    case GEI: case GTI: case LEI: case LTI:
        if (both(l, r, CNSTI)) {
            long long x = l->u.value.ival, y = r->u.value.ival;
            bool v = op == GEI ? x >= y : op == GTI ? x > y : op == LEI ? x <= y : x < y;
            return constant_tree(inttype, (int)v);
        }
        break;
    case GEF: case GTF: case LEF: case LTF:
        if (both(l, r, CNSTF)) {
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
        if (both(l, r, CNSTU))
            return constant_tree(inttype, (int)(l->u.value.uval >= r->u.value.uval));
        if (is_int_zero(l, CNSTU))
            return equality_tree(EQ, r, l);
        break;
    case GTU:
        if (is_int_zero(l, CNSTU)) {
            report_warning("result of unsigned comparison is constant\n");
            return sequence(r, constant_tree(inttype, 0), inttype);
        }
        if (both(l, r, CNSTU))
            return constant_tree(inttype, (int)(l->u.value.uval > r->u.value.uval));
        if (is_int_zero(r, CNSTU))
            return equality_tree(NE, l, r);
        break;
    case LEU:
        if (is_int_zero(l, CNSTU)) {
            report_warning("result of unsigned comparison is constant\n");
            return sequence(r, constant_tree(inttype, 1), inttype);
        }
        if (both(l, r, CNSTU))
            return constant_tree(inttype, (int)(l->u.value.uval <= r->u.value.uval));
        if (is_int_zero(r, CNSTU))
            return equality_tree(EQ, l, r);
        break;
    case LTU:
        if (is_int_zero(r, CNSTU)) {
            report_warning("result of unsigned comparison is constant\n");
            return sequence(l, constant_tree(inttype, 0), inttype);
        }
        if (both(l, r, CNSTU))
            return constant_tree(inttype, (int)(l->u.value.uval < r->u.value.uval));
        if (is_int_zero(l, CNSTU))
            return equality_tree(NE, r, l);
        break;
    default:
        assert(0);
    }
    return new_tree(op, ty, l, r);
}

// Logical operators carry no suffix.
Tree *fold_logical(int op, Type *ty, Tree *l, Tree *r) {
    switch (op) {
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
    default:
        assert(0);
    }
    return new_tree(op, ty, l, r);
}

// Pointer arithmetic.
Tree *fold_pointer_op(int op, Type *ty, Tree *l, Tree *r) {
    switch (op) {
    case ADDP:
        return fold_pointer_add(op, ty, l, r);
    case SUBP:
        if (both(l, r, CNSTP))
            return constant_tree(ty, pointer_value(address_of(l->u.value.pval)
                                                   - address_of(r->u.value.pval), ty));
        // The negated step is an int; a wider step whose negation no int
        // holds keeps its type, negated in its own width.
        if (r->op == CNSTI || r->op == CNSTU) {
            unsigned long long n = 0ull - r->u.value.uval;
            long long wide = wrap(n, value_bits(r->type));
            bool fits = value_bits(r->type) == 32 || (wide >= std::numeric_limits<int>::min()
                                                      && wide <= std::numeric_limits<int>::max());
            return fold_tree(ADD, ty, l, wide_constant_tree(fits ? inttype : r->type, n));
        }
        if (is_address(l) && r->op == ADDI && r->kids[1]->op == CNSTI)
            return fold_tree(SUB, ty, fold_tree(SUB, ty, l, r->kids[1]), r->kids[0]);
        break;
    default:
        assert(0);
    }
    return new_tree(op, ty, l, r);
}

}  // namespace

// Each operator family has its folder; what none folds becomes a new tree.
Tree *fold_tree(int op, Type *ty, Tree *l, Tree *r) {
    if (optype(op) == 0)
        op = (op + type_suffix_code(ty)) & 0x3ff;
    for (const IntegerRow &row : integer_rows)
        if (generic(op) == row.op && (optype(op) == I || optype(op) == U))
            return fold_integer_row(row, op, ty, l, r);
    switch (generic(op)) {
    case CVF: case CVI: case CVP: case CVU:
        return fold_conversion_op(op, ty, l, r);
    case MUL: case DIV: case MOD: case LSH: case RSH: case BCOM: case NEG:
        return optype(op) == F ? fold_floating_op(op, ty, l, r) : fold_integer_op(op, ty, l, r);
    case ADD: case SUB:
        return optype(op) == P ? fold_pointer_op(op, ty, l, r) : fold_floating_op(op, ty, l, r);
    case EQ: case NE: case GE: case GT: case LE: case LT:
        return fold_comparison(op, ty, l, r);
    case AND: case OR: case NOT:
        return fold_logical(op, ty, l, r);
    default:
        assert(0);
        return new_tree(op, ty, l, r);
    }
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

int integer_constant_expression(int stop, int dflt, Tree **constant) {
    Tree *p = constant_expression(stop);
    constant_required++;
    int n = dflt;
    if (constant != nullptr)
        *constant = p->op == CNSTI || p->op == CNSTU ? p : nullptr;
    if (p->op == CNSTI || p->op == CNSTU) {
        Tree *c = cast_tree(p, inttype);
        if (c->op == CNSTI)
            n = c->u.value.ival;
    } else
        report_error("integer expression must be constant\n");
    constant_required--;
    return n;
}
