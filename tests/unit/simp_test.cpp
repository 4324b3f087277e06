// The constant folder: the rules of every operator on constants and
// non-constants, the overflow decisions at the limits with and without a
// required constant, conversions of constants and the range checks.  Trees
// are built directly; warnings are read from standard error.
#include "ansic.h"
#include "fixture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>

namespace {

// diagnostics() hands over the text written since the last call, so a test can check the warnings
// of one fold at a time. A warning left unread would turn up in the next check.
class Fold : public fixture::Diagnosing {};

// The search moves on by one character after a match, so overlapping matches count too: "aa"
// occurs twice in "aaa".
int count(const std::string &text, const std::string &what) {
    int n = 0;
    for (size_t i = text.find(what); i != std::string::npos; i = text.find(what, i + 1))
        n++;
    return n;
}

// Builders for int, unsigned, double and pointer constants; without a type they use int, unsigned
// int, double and pointer to void. icon and ucon take 32-bit values even when the type is a long,
// so constants that need all 64 bits come from kind_constant.
Tree *icon(int v, Type *ty = nullptr) { return constant_tree(ty ? ty : inttype, v); }
Tree *ucon(unsigned v, Type *ty = nullptr) { return constant_tree(ty ? ty : unsignedtype, v); }
Tree *dcon(double v, Type *ty = nullptr) { return constant_tree(ty ? ty : doubletype, v); }
Tree *pcon(uintptr_t v, Type *ty = nullptr) {
    return constant_tree(ty ? ty : voidptrtype, (void *)v);
}

// The symbol is allocated in the permanent arena, so it outlives the freeing of the statement
// arena in the last test. Storage class AUTO at GLOBAL scope is the form of an external name here:
// the address tests expect a symbol derived from it to be STATIC.
Symbol *global_symbol(const char *name, Type *ty) {
    Symbol *p = arena_new<Symbol>(ARENA_PERM);
    p->name = intern_c_string(name);
    p->scope = GLOBAL;
    p->sclass = AUTO;
    p->type = ty;
    return p;
}

// Each call makes a new tree, but trees made from the same symbol share it through u.sym, which is
// how the address tests recognise their base.
Tree *address_of(Symbol *p) {
    Tree *t = new_tree(ADDRGP, pointer_type(p->type), nullptr, nullptr);
    t->u.sym = p;
    return t;
}

// A read of a global variable: a value that is not a constant.
Tree *var(Type *ty) {
    // Each call makes its own symbol, so two variables are different trees even though both are
    // named x. The mask keeps the low ten bits of operator plus type suffix and drops whatever the
    // suffix code holds above them.
    Tree *a = address_of(global_symbol("x", ty));
    return new_tree((INDIR + type_suffix_code(ty)) & 0x3ff, ty, a, nullptr);
}

// ---------------------------------------------------------------- integers

// One folding of two integer constants.  Kinds: i int, u unsigned int,
// l long, L unsigned long, c signed char.  want_op is the operator of the
// result; want its value when that is a constant.
struct IntCase {
    const char *what;
    // The operator without a type suffix. The test adds the suffix itself for comparisons; for the
    // others the folder takes it from the result type, so ADD can come back as ADDI.
    int op;
    // The result type for arithmetic, but the operand type for comparisons, whose result is an
    // int.
    char ty;
    char lk;
    int64_t lv;
    // The right operand has a kind of its own because a shift count is an int whatever the type
    // being shifted, as in 1L << 40.
    char rk;
    int64_t rv;
    // Goes into constant_required: 0 lets an overflowing operation stay as a tree, 1 makes it wrap
    // and warn.
    int required;
    int want_op;
    // Not compared when want_op is no constant, so the rows that stay carry 0 here.
    int64_t want;
    const char *warning;  // expected text on standard error, or null for none
};

// An unknown letter gives a null type, so a new kind has to be added here before a row can use it.
Type *kind_type(char k) {
    switch (k) {
    case 'i': return inttype;
    case 'u': return unsignedtype;
    case 'l': return longtype;
    case 'L': return unsignedlongtype;
    case 'c': return signedchartype;
    case 's': return shorttype;
    case 'b': return unsignedchartype;
    }
    return nullptr;
}

// A constant of kind k holds v as its type's constants do: the low 32 bits
// for the types of up to 4 bytes, all 64 for long.
Tree *kind_constant(char k, int64_t v) { return wide_constant_tree(kind_type(k), (uint64_t)v); }

const char *const OVERFLOW = "0: warning: overflow in constant expression\n";

// The limits come in neighbouring pairs. 46340 * 46340 is 2147395600 and fits, while 46341 * 46341
// is 2147488281 and passes INT_MAX. When required, 65536 * 65536 keeps its low 32 bits, 0, and 3L
// << 62 its low 64, which read as -(1L << 62). Integer division by zero and INT_MIN / -1 have no
// value to wrap to, so those rows stay trees without a warning even with required set.
const IntCase int_cases[] = {
    {"2 + 3", ADD, 'i', 'i', 2, 'i', 3, 0, CNSTI, 5, nullptr},
    {"INT_MAX + 1 stays for run time", ADD, 'i', 'i', INT_MAX, 'i', 1, 0, ADDI, 0, nullptr},
    {"INT_MAX + 1 wraps when required", ADD, 'i', 'i', INT_MAX, 'i', 1, 1, CNSTI, INT_MIN, OVERFLOW},
    {"INT_MIN + -1 stays", ADD, 'i', 'i', INT_MIN, 'i', -1, 0, ADDI, 0, nullptr},
    {"INT_MIN + -1 wraps when required", ADD, 'i', 'i', INT_MIN, 'i', -1, 1, CNSTI, INT_MAX, OVERFLOW},
    {"INT_MAX + INT_MIN", ADD, 'i', 'i', INT_MAX, 'i', INT_MIN, 0, CNSTI, -1, nullptr},
    {"INT_MAX - 1 + 1", ADD, 'i', 'i', INT_MAX - 1, 'i', 1, 0, CNSTI, INT_MAX, nullptr},
    {"unsigned sums wrap", ADD, 'u', 'u', 0xFFFFFFFF, 'u', 2, 0, CNSTU, 1, nullptr},
    {"5 - 7", SUB, 'i', 'i', 5, 'i', 7, 0, CNSTI, -2, nullptr},
    {"INT_MIN - 1 stays", SUB, 'i', 'i', INT_MIN, 'i', 1, 0, SUBI, 0, nullptr},
    {"INT_MIN - 1 wraps when required", SUB, 'i', 'i', INT_MIN, 'i', 1, 1, CNSTI, INT_MAX, OVERFLOW},
    {"-1 - INT_MAX", SUB, 'i', 'i', -1, 'i', INT_MAX, 0, CNSTI, INT_MIN, nullptr},
    {"unsigned differences wrap", SUB, 'u', 'u', 1, 'u', 2, 0, CNSTU, 0xFFFFFFFF, nullptr},
    {"6 * 7", MUL, 'i', 'i', 6, 'i', 7, 0, CNSTI, 42, nullptr},
    {"46340 * 46340", MUL, 'i', 'i', 46340, 'i', 46340, 0, CNSTI, 2147395600, nullptr},
    {"-46341 * 46341 stays", MUL, 'i', 'i', -46341, 'i', 46341, 0, MULI, 0, nullptr},
    {"-46341 * 46341 wraps when required", MUL, 'i', 'i', -46341, 'i', 46341, 1, CNSTI,
     (int)(0u - 46341u * 46341u), OVERFLOW},
    {"-65536 * 32768 is INT_MIN", MUL, 'i', 'i', -65536, 'i', 32768, 0, CNSTI, INT_MIN, nullptr},
    {"-1 * INT_MIN stays", MUL, 'i', 'i', -1, 'i', INT_MIN, 0, MULI, 0, nullptr},
    {"-1 * INT_MIN wraps when required", MUL, 'i', 'i', -1, 'i', INT_MIN, 1, CNSTI, INT_MIN, OVERFLOW},
    {"2 * INT_MIN becomes a shift that stays", MUL, 'i', 'i', 2, 'i', INT_MIN, 0, LSHI, 0, nullptr},
    // A power of two that overflows becomes a shift that overflows too.
    {"65536 * 65536 becomes a shift", MUL, 'i', 'i', 65536, 'i', 65536, 0, LSHI, 0, nullptr},
    {"65536 * 65536 wraps when required", MUL, 'i', 'i', 65536, 'i', 65536, 1, CNSTI, 0, OVERFLOW},
    {"unsigned products wrap", MUL, 'u', 'u', 0x10001, 'u', 0x10001, 0, CNSTU, 0x20001, nullptr},
    {"4u * 5u through the shift", MUL, 'u', 'u', 4, 'u', 5, 0, CNSTU, 20, nullptr},
    {"7 / -2 truncates", DIV, 'i', 'i', 7, 'i', -2, 0, CNSTI, -3, nullptr},
    {"-7 / 2 truncates", DIV, 'i', 'i', -7, 'i', 2, 0, CNSTI, -3, nullptr},
    {"INT_MIN / -1 stays", DIV, 'i', 'i', INT_MIN, 'i', -1, 0, DIVI, 0, nullptr},
    {"INT_MIN / -1 stays when required", DIV, 'i', 'i', INT_MIN, 'i', -1, 1, DIVI, 0, nullptr},
    {"1 / 0 stays when required", DIV, 'i', 'i', 1, 'i', 0, 1, DIVI, 0, nullptr},
    {"INT_MIN / 1", DIV, 'i', 'i', INT_MIN, 'i', 1, 0, CNSTI, INT_MIN, nullptr},
    {"7u / 2u through the shift", DIV, 'u', 'u', 7, 'u', 2, 0, CNSTU, 3, nullptr},
    {"0xFFFFFFFFu / 3u", DIV, 'u', 'u', 0xFFFFFFFF, 'u', 3, 0, CNSTU, 0x55555555, nullptr},
    {"1u / 0u stays", DIV, 'u', 'u', 1, 'u', 0, 1, DIVU, 0, nullptr},
    {"-7 % 2 has the dividend's sign", MOD, 'i', 'i', -7, 'i', 2, 0, CNSTI, -1, nullptr},
    {"7 % -2", MOD, 'i', 'i', 7, 'i', -2, 0, CNSTI, 1, nullptr},
    {"INT_MIN % -1 stays", MOD, 'i', 'i', INT_MIN, 'i', -1, 1, MODI, 0, nullptr},
    {"5 % 0 stays", MOD, 'i', 'i', 5, 'i', 0, 1, MODI, 0, nullptr},
    {"7u % 3u", MOD, 'u', 'u', 7, 'u', 3, 0, CNSTU, 1, nullptr},
    {"7u % 0u stays", MOD, 'u', 'u', 7, 'u', 0, 0, MODU, 0, nullptr},
    {"1 << 31", LSH, 'i', 'i', 1, 'i', 31, 0, CNSTI, INT_MIN, nullptr},
    // The check multiplies by 2 to the 31 taken as an int, INT_MIN.
    {"-1 << 31 stays", LSH, 'i', 'i', -1, 'i', 31, 0, LSHI, 0, nullptr},
    {"-1 << 31 when required", LSH, 'i', 'i', -1, 'i', 31, 1, CNSTI, INT_MIN, OVERFLOW},
    {"2 << 31 stays", LSH, 'i', 'i', 2, 'i', 31, 0, LSHI, 0, nullptr},
    {"2 << 31 wraps when required", LSH, 'i', 'i', 2, 'i', 31, 1, CNSTI, 0, OVERFLOW},
    {"3 << 30 stays", LSH, 'i', 'i', 3, 'i', 30, 0, LSHI, 0, nullptr},
    {"1 << 32 warns", LSH, 'i', 'i', 1, 'i', 32, 1, LSHI, 0,
     "0: warning: shifting an `int' by 32 bits is undefined\n"},
    {"1 << -1 warns", LSH, 'i', 'i', 1, 'i', -1, 0, LSHI, 0,
     "0: warning: shifting an `int' by -1 bits is undefined\n"},
    {"5 << 0", LSH, 'i', 'i', 5, 'i', 0, 0, CNSTI, 5, nullptr},
    // A long is 8 bytes on the null target, and its constants 64-bit: the
    // checks are those of int at twice the width.
    {"1L << 40", LSH, 'l', 'l', 1, 'i', 40, 0, CNSTI, 1LL << 40, nullptr},
    {"1L << 63 is LONG_MIN", LSH, 'l', 'l', 1, 'i', 63, 0, CNSTI, INT64_MIN, nullptr},
    {"3L << 62 stays", LSH, 'l', 'l', 3, 'i', 62, 0, LSHI, 0, nullptr},
    {"3L << 62 wraps when required", LSH, 'l', 'l', 3, 'i', 62, 1, CNSTI, -(1LL << 62), OVERFLOW},
    {"0L << 40", LSH, 'l', 'l', 0, 'i', 40, 0, CNSTI, 0, nullptr},
    {"LONG_MAX + 1 stays", ADD, 'l', 'l', INT64_MAX, 'l', 1, 0, ADDI, 0, nullptr},
    {"LONG_MAX + 1 wraps when required", ADD, 'l', 'l', INT64_MAX, 'l', 1, 1, CNSTI, INT64_MIN,
     OVERFLOW},
    {"INT_MAX + INT_MAX as longs", ADD, 'l', 'l', INT_MAX, 'l', INT_MAX, 0, CNSTI,
     2LL * INT_MAX, nullptr},
    {"100000L * 100000L", MUL, 'l', 'l', 100000, 'l', 100000, 0, CNSTI, 10000000000LL, nullptr},
    {"-1L * LONG_MIN stays", MUL, 'l', 'l', -1, 'l', INT64_MIN, 0, MULI, 0, nullptr},
    {"LONG_MIN / -1 stays when required", DIV, 'l', 'l', INT64_MIN, 'l', -1, 1, DIVI, 0, nullptr},
    {"-(1L << 40) / 3", DIV, 'l', 'l', -(1LL << 40), 'l', 3, 0, CNSTI, -(1LL << 40) / 3, nullptr},
    {"~0UL / 3", DIV, 'L', 'L', -1, 'L', 3, 0, CNSTU, 0x5555555555555555LL, nullptr},
    {"~0UL % 1000", MOD, 'L', 'L', -1, 'L', 1000, 0, CNSTU, 615, nullptr},
    {"0x100000000L == 0", EQ, 'l', 'l', 1LL << 32, 'l', 0, 0, CNSTI, 0, nullptr},
    {"(1L << 40) > 1", GT, 'l', 'l', 1LL << 40, 'l', 1, 0, CNSTI, 1, nullptr},
    {"0x100000000UL > 1UL", GT, 'L', 'L', 1LL << 32, 'L', 1, 0, CNSTI, 1, nullptr},
    {"1L << 64 warns", LSH, 'l', 'l', 1, 'i', 64, 0, LSHI, 0,
     "0: warning: shifting an `long int' by 64 bits is undefined\n"},
    {"0xFFFFFFFFu << 4", LSH, 'u', 'u', 0xFFFFFFFF, 'i', 4, 0, CNSTU, 0xFFFFFFF0, nullptr},
    {"1u << 32 warns", LSH, 'u', 'u', 1, 'i', 32, 0, LSHU, 0,
     "0: warning: shifting an `unsigned int' by 32 bits is undefined\n"},
    {"1UL << 40", LSH, 'L', 'L', 1, 'i', 40, 0, CNSTU, 1LL << 40, nullptr},
    {"-(1L << 40) >> 4", RSH, 'l', 'l', -(1LL << 40), 'i', 4, 0, CNSTI, -(1LL << 36), nullptr},
    {"~0UL >> 60", RSH, 'L', 'L', -1, 'i', 60, 0, CNSTU, 15, nullptr},
    {"-8 >> 1", RSH, 'i', 'i', -8, 'i', 1, 0, CNSTI, -4, nullptr},
    {"INT_MIN >> 31", RSH, 'i', 'i', INT_MIN, 'i', 31, 0, CNSTI, -1, nullptr},
    {"INT_MAX >> 30", RSH, 'i', 'i', INT_MAX, 'i', 30, 0, CNSTI, 1, nullptr},
    {"-8 >> 32 warns", RSH, 'i', 'i', -8, 'i', 32, 0, RSHI, 0,
     "0: warning: shifting an `int' by 32 bits is undefined\n"},
    {"-8L >> 40", RSH, 'l', 'l', -8, 'i', 40, 0, CNSTI, -1, nullptr},
    {"8L >> 40", RSH, 'l', 'l', 8, 'i', 40, 0, CNSTI, 0, nullptr},
    {"0x80000000u >> 31", RSH, 'u', 'u', 0x80000000, 'i', 31, 0, CNSTU, 1, nullptr},
    {"0xFFFFFFFFUL >> 40", RSH, 'L', 'L', 0xFFFFFFFF, 'i', 40, 0, CNSTU, 0, nullptr},
    {"12 & 10", BAND, 'i', 'i', 12, 'i', 10, 0, CNSTI, 8, nullptr},
    {"12 | 10", BOR, 'i', 'i', 12, 'i', 10, 0, CNSTI, 14, nullptr},
    {"12 ^ 10", BXOR, 'i', 'i', 12, 'i', 10, 0, CNSTI, 6, nullptr},
    {"12u & 10u", BAND, 'u', 'u', 12, 'u', 10, 0, CNSTU, 8, nullptr},
    {"12u | 10u", BOR, 'u', 'u', 12, 'u', 10, 0, CNSTU, 14, nullptr},
    {"12u ^ 10u", BXOR, 'u', 'u', 12, 'u', 10, 0, CNSTU, 6, nullptr},
    {"3 == 3", EQ, 'i', 'i', 3, 'i', 3, 0, CNSTI, 1, nullptr},
    {"3 != 3", NE, 'i', 'i', 3, 'i', 3, 0, CNSTI, 0, nullptr},
    {"3u == 4u", EQ, 'u', 'u', 3, 'u', 4, 0, CNSTI, 0, nullptr},
    {"-1 < 0 signed", LT, 'i', 'i', -1, 'i', 0, 0, CNSTI, 1, nullptr},
    {"-1 >= 0 signed", GE, 'i', 'i', -1, 'i', 0, 0, CNSTI, 0, nullptr},
    {"2 > 1", GT, 'i', 'i', 2, 'i', 1, 0, CNSTI, 1, nullptr},
    {"2 <= 1", LE, 'i', 'i', 2, 'i', 1, 0, CNSTI, 0, nullptr},
    {"0xFFFFFFFFu > 1u unsigned", GT, 'u', 'u', 0xFFFFFFFF, 'u', 1, 0, CNSTI, 1, nullptr},
    {"1u < 2u", LT, 'u', 'u', 1, 'u', 2, 0, CNSTI, 1, nullptr},
    {"2u <= 2u", LE, 'u', 'u', 2, 'u', 2, 0, CNSTI, 1, nullptr},
    {"3u >= 4u", GE, 'u', 'u', 3, 'u', 4, 0, CNSTI, 0, nullptr},
};

// Runs as one test per row of the table, so a failure names its row and the other rows still run.
class IntFold : public Fold, public testing::WithParamInterface<IntCase> {};

TEST_P(IntFold, FoldsByTheRules) {
    const IntCase &c = GetParam();
    Type *ty = kind_type(c.ty);
    // Comparisons carry the operand suffix and give an int.
    bool comparison = c.op >= EQ && c.op <= NE;
    int op = comparison ? c.op + optype(type_suffix_code(ty)) : c.op;
    // The folder reads this global while it works, so it is set for each row before the fold.
    constant_required = c.required;
    Tree *l = kind_constant(c.lk, c.lv);
    Tree *r = kind_constant(c.rk, c.rv);
    Tree *t = fold_tree(op, comparison ? inttype : ty, l, r);
    EXPECT_EQ(t->op, c.want_op) << operator_name(t->op);
    // The width comes from the result, not the operands: a comparison of longs is an int. A want
    // such as 0xFFFFFFF0 is stored as a positive 64-bit number, so for 32-bit results it is first
    // cut to the width of the value it is compared with.
    bool wide = value_bits(t->type) == 64;
    if (t->op == CNSTI) {
        EXPECT_EQ(t->u.value.ival, wide ? c.want : (int)c.want);
    } else if (t->op == CNSTU) {
        EXPECT_EQ(t->u.value.uval, wide ? (uint64_t)c.want : (unsigned)c.want);
    }
    std::string err = diagnostics();
    // A row without a warning demands silence. A row with one demands that text once and no other
    // warning next to it.
    if (c.warning == nullptr) {
        EXPECT_EQ(err, "");
    } else {
        EXPECT_EQ(count(err, c.warning), 1) << err;
        EXPECT_EQ(count(err, "warning:"), 1) << err;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, IntFold, testing::ValuesIn(int_cases),
                         [](const testing::TestParamInfo<IntCase> &info) {
                             // Test names may hold only letters, digits and underscores. Replacing
                             // the rest makes some labels equal, as "12 & 10" and "12 | 10" both
                             // become 12___10, so the row index is added to keep the names apart.
                             std::string s;
                             for (const char *p = info.param.what; *p; p++)
                                 s += isalnum((unsigned char)*p) ? *p : '_';
                             return s + "_" + std::to_string(info.index);
                         });

TEST_F(Fold, SixteenBitLimitsAreTheTypeOnes) {
    // The checks take the limits of the result type; a 2-byte int wraps
    // at 32767 but its value is not reduced to 16 bits.
    EXPECT_TRUE(sum_fits_int(32766, 1, -32768, 32767, 0));
    // The arguments are the two operands, the least and greatest value of the type, and whether a
    // constant is required. 32767 + 1 is 32768, one above the limit. For products, 256 * 128 =
    // 32768 is refused while -256 * 128 = -32768 is just allowed.
    EXPECT_FALSE(sum_fits_int(32767, 1, -32768, 32767, 0));
    EXPECT_FALSE(sum_fits_int(-32768, -1, -32768, 32767, 0));
    EXPECT_TRUE(sum_fits_int(-32768, 32767, -32768, 32767, 0));
    EXPECT_FALSE(product_fits_int(256, 128, -32768, 32767, 0));
    EXPECT_TRUE(product_fits_int(-256, 128, -32768, 32767, 0));
    EXPECT_FALSE(product_fits_int(-256, 129, -32768, 32767, 0));
    EXPECT_EQ(diagnostics(), "");
    // With a required constant the same overflow is reported as fitting, so that the caller goes
    // on to fold, and the warning takes the place of the refusal.
    EXPECT_TRUE(sum_fits_int(32767, 1, -32768, 32767, 1));
    EXPECT_EQ(diagnostics(), OVERFLOW);
}

TEST_F(Fold, IntRangeChecksAtTheLimits) {
    // All four checks share one signature, so a row can name its function. The operands sit on
    // both sides of a limit: -1073741824 doubled is exactly INT_MIN, and one less no longer fits.
    struct {
        int (*check)(long long, long long, long long, long long, int);
        int x, y, fits;
    } rows[] = {
        {sum_fits_int, INT_MAX, 0, 1},
        {sum_fits_int, 0, INT_MIN, 1},
        {sum_fits_int, INT_MAX, 1, 0},
        {sum_fits_int, INT_MIN, -1, 0},
        {sum_fits_int, -1, INT_MIN, 0},
        {sum_fits_int, INT_MIN, INT_MAX, 1},
        {sum_fits_int, -1073741824, -1073741824, 1},
        {sum_fits_int, -1073741824, -1073741825, 0},
        {difference_fits_int, INT_MIN, 1, 0},
        {difference_fits_int, -1, INT_MAX, 1},
        {difference_fits_int, -2, INT_MAX, 0},
        {difference_fits_int, INT_MAX, -1, 0},
        {difference_fits_int, INT_MAX, 0, 1},
        {product_fits_int, 46340, 46340, 1},
        {product_fits_int, 46341, 46341, 0},
        {product_fits_int, -46341, -46341, 0},
        {product_fits_int, -46340, -46340, 1},
        {product_fits_int, -46341, 46341, 0},
        {product_fits_int, INT_MIN, 1, 1},
        {product_fits_int, 1, INT_MIN, 1},
        {product_fits_int, -1, INT_MIN, 0},
        {product_fits_int, 2, INT_MIN, 0},
        {product_fits_int, -65536, 32768, 1},
        {product_fits_int, -65536, 32769, 0},
        {product_fits_int, 32768, -65536, 1},
        {product_fits_int, INT_MAX, INT_MAX, 0},
        {quotient_fits_int, INT_MIN, -1, 0},
        {quotient_fits_int, 5, 0, 0},
        {quotient_fits_int, INT_MIN, 1, 1},
        {quotient_fits_int, INT_MAX, -1, 1},
    };
    for (auto &row : rows) {
        EXPECT_EQ(row.check(row.x, row.y, INT_MIN, INT_MAX, 0), row.fits)
            << row.x << ", " << row.y;
        // With a required constant every check answers that it fits, and
        // warns exactly when it did not.
        EXPECT_EQ(row.check(row.x, row.y, INT_MIN, INT_MAX, 1), 1);
        // Read once after both calls, so a count of 1 also shows that the first call, without a
        // required constant, refused the operands silently.
        EXPECT_EQ(count(diagnostics(), OVERFLOW), row.fits ? 0 : 1) << row.x << ", " << row.y;
    }
}

TEST_F(Fold, DoubleRangeChecksAtTheLimits) {
    double nan = std::nan(""), inf = INFINITY;
    // 1e154 squared is 1e308, still below DBL_MAX, while 1e200 squared would be 1e400. An infinite
    // operand isn't refused by itself, as inf + -1 passes. With NaN the answer depends on the
    // other operand: times 2 it is refused, times 0.5 accepted. These rows pin down the order of
    // the comparisons inside the checks.
    struct {
        int (*check)(double, double, double, double, int);
        double x, y;
        int fits;
    } rows[] = {
        {sum_fits_double, DBL_MAX, DBL_MAX, 0},
        {sum_fits_double, -DBL_MAX, -DBL_MAX, 0},
        {sum_fits_double, DBL_MAX, -DBL_MAX, 1},
        {sum_fits_double, DBL_MAX, 0, 1},
        {sum_fits_double, nan, 1, 0},
        {sum_fits_double, inf, -1, 1},
        {difference_fits_double, -DBL_MAX, DBL_MAX, 0},
        {difference_fits_double, DBL_MAX, DBL_MAX, 1},
        {product_fits_double, 1e200, 1e200, 0},
        {product_fits_double, -1e200, 1e200, 0},
        {product_fits_double, -1e200, -1e-200, 1},
        {product_fits_double, 1e154, 1e154, 1},
        {product_fits_double, nan, 2, 0},
        {product_fits_double, nan, 0.5, 1},
        {quotient_fits_double, 1, 0, 0},
        {quotient_fits_double, 0, 0, 0},
        {quotient_fits_double, 1e300, 1e-300, 0},
        {quotient_fits_double, 1, 1e-300, 1},
        {quotient_fits_double, 1e300, 2, 1},
    };
    for (auto &row : rows) {
        EXPECT_EQ(row.check(row.x, row.y, -DBL_MAX, DBL_MAX, 0), row.fits)
            << row.x << ", " << row.y;
        // As in the integer test, the one count below covers both calls, so the call without a
        // required constant must not warn.
        EXPECT_EQ(row.check(row.x, row.y, -DBL_MAX, DBL_MAX, 1), 1);
        EXPECT_EQ(count(diagnostics(), OVERFLOW), row.fits ? 0 : 1) << row.x << ", " << row.y;
    }
}

TEST_F(Fold, PowerOfTwoLog) {
    // The answer 0 covers three things: u is 0, u is 1, or u is not a power of two. A caller can
    // take a result other than 0 as a shift count, but can't tell 1 from 3 by it.
    struct {
        unsigned u;
        int n;
    } rows[] = {{0, 0}, {1, 0}, {2, 1}, {3, 0}, {4, 2}, {6, 0}, {1024, 10},
                {0x80000000u, 31}, {0xFFFFFFFFu, 0}, {0xC0000000u, 0}};
    for (auto &row : rows)
        EXPECT_EQ(power_of_two_log(row.u), row.n) << row.u;
}

// -------------------------------------------------------------- conversions

TEST_F(Fold, ConversionsOutOfRangeFollowTheContext) {
    // The two flags act independently. constant_required decides whether the value is folded, here
    // 300 to its low 8 bits, 300 - 256 = 44; explicit_cast decides whether the loss is reported.
    // Unlike overflowing arithmetic, a conversion that stays a tree still warns.
    struct {
        int required, cast;
        int want_op;
        bool warns;
    } rows[] = {
        {0, 0, CVIU, true},
        {1, 0, CNSTU, true},
        {0, 1, CVIU, false},
        {1, 1, CNSTU, false},
    };
    for (auto &row : rows) {
        constant_required = row.required;
        explicit_cast = row.cast;
        Tree *t = fold_tree(CVI + U, unsignedchartype, icon(300), nullptr);
        EXPECT_EQ(t->op, row.want_op);
        if (t->op == CNSTU) {
            EXPECT_EQ(t->u.value.uval, 44u);
        }
        EXPECT_EQ(diagnostics(),
                  row.warns ? "0: warning: overflow in converting constant expression from `int' "
                              "to `unsigned char'\n"
                            : "");
    }
}

TEST_F(Fold, IntegerConversionsOfConstants) {
    // A row holds a function that builds its operand, because the loop folds each row twice and
    // gives each fold a fresh tree. Values are cut to the target's width and read with its sign:
    // 200 becomes 200 - 256 = -56, -129 becomes -129 + 256 = 127, and 40000 as a short becomes
    // -25536. Note that -1 to unsigned is silent, while 4294967295u to int warns.
    struct {
        const char *what;
        int op;
        Type **ty;
        Tree *(*make)(int64_t);
        int64_t v;
        int want_op;
        int64_t want;
        bool warns;
    } rows[] = {
        {"-1 to unsigned", CVIU, &unsignedtype, [](int64_t v) { return icon((int)v); }, -1, CNSTU,
         0xFFFFFFFF, false},
        {"4294967295u to int", CVUI, &inttype, [](int64_t v) { return ucon((unsigned)v); },
         0xFFFFFFFF, CNSTI, -1, true},
        {"300 to signed char", CVII, &signedchartype, [](int64_t v) { return icon((int)v); }, 300,
         CNSTI, 44, true},
        {"200 to signed char", CVII, &signedchartype, [](int64_t v) { return icon((int)v); }, 200,
         CNSTI, -56, true},
        {"-128 to signed char", CVII, &signedchartype, [](int64_t v) { return icon((int)v); }, -128,
         CNSTI, -128, false},
        {"-129 to signed char", CVII, &signedchartype, [](int64_t v) { return icon((int)v); }, -129,
         CNSTI, 127, true},
        {"5 to long", CVII, &longtype, [](int64_t v) { return icon((int)v); }, 5, CNSTI, 5, false},
        {"300u to unsigned char", CVUU, &unsignedchartype,
         [](int64_t v) { return ucon((unsigned)v); }, 300, CNSTU, 44, true},
        {"65535u to unsigned short", CVUU, &unsignedshorttype,
         [](int64_t v) { return ucon((unsigned)v); }, 65535, CNSTU, 65535, false},
        {"40000u to short", CVUI, &shorttype, [](int64_t v) { return ucon((unsigned)v); }, 40000,
         CNSTI, 40000 - 65536, true},
        {"32767u to short", CVUI, &shorttype, [](int64_t v) { return ucon((unsigned)v); }, 32767,
         CNSTI, 32767, false},
    };
    for (auto &row : rows) {
        // With a constant required, the rows out of range fold as well, so their reduced values
        // can be compared.
        constant_required = 1;
        Tree *t = fold_tree(row.op, *row.ty, row.make(row.v), nullptr);
        ASSERT_EQ(t->op, row.want_op) << row.what;
        if (t->op == CNSTI) {
            EXPECT_EQ(t->u.value.ival, (int)row.want) << row.what;
        } else {
            EXPECT_EQ(t->u.value.uval, (unsigned)row.want) << row.what;
        }
        EXPECT_EQ(count(diagnostics(), "overflow in converting"), row.warns ? 1 : 0) << row.what;
        // Inside an explicit cast the same values fold silently.
        explicit_cast = 1;
        t = fold_tree(row.op, *row.ty, row.make(row.v), nullptr);
        EXPECT_EQ(t->op, row.want_op) << row.what;
        EXPECT_EQ(diagnostics(), "") << row.what;
        // Cleared again, or the next row would run its first fold as a cast and lose the warning
        // it expects.
        explicit_cast = 0;
    }
}

TEST_F(Fold, FloatingToIntegerConversions) {
    // The range is checked on the value before truncation: 2147483647.5 would truncate to INT_MAX
    // but is above it, so it stays a tree. When required, 3e9 is reduced by 4294967296 to
    // -1294967296, and 3 * 4294967296 + 7 leaves 7. The infinities give 0 with a warning, NaN
    // gives 0 without one.
    struct {
        double d;
        int required;
        int want_op;
        int want;
        bool warns;
    } rows[] = {
        {2.5, 0, CNSTI, 2, false},
        {-2.5, 0, CNSTI, -2, false},
        {2147483647.0, 0, CNSTI, INT_MAX, false},
        {-2147483648.0, 0, CNSTI, INT_MIN, false},
        {2147483647.5, 0, CVFI, 0, true},
        {3e9, 0, CVFI, 0, true},
        // A required constant out of range is reduced to 32 bits.
        {3e9, 1, CNSTI, (int)3000000000u, true},
        {-3e9, 1, CNSTI, (int)(0u - 3000000000u), true},
        {4294967296.0 * 3 + 7, 1, CNSTI, 7, true},
        {1e300, 1, CNSTI, 0, true},
        {INFINITY, 1, CNSTI, 0, true},
        {-INFINITY, 1, CNSTI, 0, true},
        {std::nan(""), 0, CNSTI, 0, false},
    };
    for (auto &row : rows) {
        constant_required = row.required;
        Tree *t = fold_tree(CVF + I, inttype, dcon(row.d), nullptr);
        ASSERT_EQ(t->op, row.want_op) << row.d;
        // For 1e300 only the operator and the warning are checked, not the reduced value.
        if (t->op == CNSTI && row.d != 1e300) {
            EXPECT_EQ(t->u.value.ival, row.want) << row.d;
        }
        EXPECT_EQ(diagnostics(),
                  row.warns ? "0: warning: overflow in converting constant expression from "
                              "`double' to `int'\n"
                            : "")
            << row.d;
    }
}

TEST_F(Fold, FloatingConversions) {
    // A required float constant out of range is held at the largest float of its sign and doesn't
    // become an infinity. Without the requirement the conversion stays as CVFF, with the warning
    // all the same.
    constant_required = 1;
    Tree *t = fold_tree(CVF + F, floattype, dcon(1e300), nullptr);
    ASSERT_EQ(t->op, CNSTF);
    EXPECT_EQ(t->u.value.dval, (double)FLT_MAX);
    t = fold_tree(CVF + F, floattype, dcon(-1e300), nullptr);
    EXPECT_EQ(t->u.value.dval, -(double)FLT_MAX);
    EXPECT_EQ(count(diagnostics(), "from `double' to `float'"), 2);
    constant_required = 0;
    t = fold_tree(CVF + F, floattype, dcon(1e300), nullptr);
    EXPECT_EQ(t->op, CVFF);
    EXPECT_EQ(count(diagnostics(), "overflow in converting"), 1);
    t = fold_tree(CVF + F, floattype, dcon(0.1), nullptr);
    // The result has to be rounded to float precision, although it is kept in a double: 0.1f and
    // 0.1 differ once widened.
    EXPECT_EQ(t->u.value.dval, (double)0.1f);
    t = fold_tree(CVF + F, doubletype, dcon(0.1, longdoubletype), nullptr);
    EXPECT_EQ(t->u.value.dval, 0.1);
    t = fold_tree(CVF + F, floattype, dcon(std::nan("")), nullptr);
    EXPECT_TRUE(std::isnan(t->u.value.dval));
    t = fold_tree(CVI + F, doubletype, icon(INT_MIN), nullptr);
    EXPECT_EQ(t->u.value.dval, -2147483648.0);
    // Read as a signed int, these bits would give -1.0, so this row shows that the conversion
    // starts from the unsigned value.
    t = fold_tree(CVU + F, doubletype, ucon(0xFFFFFFFF), nullptr);
    EXPECT_EQ(t->u.value.dval, 4294967295.0);
    EXPECT_EQ(diagnostics(), "");
}

TEST_F(Fold, PointerConversions) {
    // Pointer constants become integer constants, and integers pointers, with the value unchanged.
    // Between pointer types only the type of the constant changes.
    Tree *t = fold_tree(CVP + U, unsignedtype, pcon(0x1234), nullptr);
    ASSERT_EQ(t->op, CNSTU);
    EXPECT_EQ(t->u.value.uval, 0x1234u);
    t = fold_tree(CVU + P, voidptrtype, ucon(0x10), nullptr);
    ASSERT_EQ(t->op, CNSTP);
    EXPECT_EQ((uintptr_t)t->u.value.pval, 0x10u);
    t = fold_tree(CVP + P, charptrtype, pcon(0x20), nullptr);
    ASSERT_EQ(t->op, CNSTP);
    EXPECT_EQ(t->type, charptrtype);
    // An address above an unsigned short's range.
    t = fold_tree(CVP + U, unsignedshorttype, pcon(0x12345), nullptr);
    // 0x12345 is above 0xFFFF, so the conversion is not folded without a required constant, and it
    // warns once as integer conversions do.
    EXPECT_EQ(t->op, CVPU);
    EXPECT_EQ(count(diagnostics(), "overflow in converting"), 1);
}

TEST_F(Fold, UnsignedConstantsAreMaskedToTheirWidth) {
    // Building the constant already masks it: 300 keeps its low 8 bits, 44, and 70000 its low 16
    // bits, 70000 - 65536 = 4464.
    EXPECT_EQ(ucon(300, unsignedchartype)->u.value.uval, 44u);
    EXPECT_EQ(ucon(70000, unsignedshorttype)->u.value.uval, 4464u);
    EXPECT_EQ(ucon(0xFFFFFFFF, unsignedtype)->u.value.uval, 0xFFFFFFFFu);
    EXPECT_EQ(ucon(0xFFFFFFFF, unsignedlongtype)->u.value.uval, 0xFFFFFFFFu);
    // Signed constants are not reduced.
    EXPECT_EQ(icon(300, signedchartype)->u.value.ival, 300);
    Tree *c = ucon(5, unsignedchartype);
    EXPECT_EQ(c->op, CNSTU);
    EXPECT_EQ(c->type, unsignedchartype);
}

// -------------------------------------------------------------- unary rules

TEST_F(Fold, UnaryOperators) {
    Tree *t = fold_tree(NEG, inttype, icon(5), nullptr);
    EXPECT_EQ(t->op, CNSTI);
    EXPECT_EQ(t->u.value.ival, -5);
    // The negative of INT_MIN doesn't fit an int. Without a required constant the operation stays
    // and says nothing; with one it wraps back to INT_MIN and warns, like the binary operators.
    t = fold_tree(NEG, inttype, icon(INT_MIN), nullptr);
    EXPECT_EQ(t->op, NEGI);
    EXPECT_EQ(diagnostics(), "");
    constant_required = 1;
    t = fold_tree(NEG, inttype, icon(INT_MIN), nullptr);
    EXPECT_EQ(t->op, CNSTI);
    EXPECT_EQ(t->u.value.ival, INT_MIN);
    EXPECT_EQ(diagnostics(), OVERFLOW);
    constant_required = 0;

    EXPECT_EQ(fold_tree(BCOM, inttype, icon(0), nullptr)->u.value.ival, -1);
    EXPECT_EQ(fold_tree(BCOM, inttype, icon(INT_MAX), nullptr)->u.value.ival, INT_MIN);
    // The complement is reduced to the width of an unsigned type: for an unsigned char 5, the low
    // 8 bits of the complement are 250. The signed short keeps its plain value, -2.
    EXPECT_EQ(fold_tree(BCOM, unsignedtype, ucon(0), nullptr)->u.value.uval, 0xFFFFFFFFu);
    EXPECT_EQ(fold_tree(BCOM, shorttype, icon(1, shorttype), nullptr)->u.value.ival, -2);
    EXPECT_EQ(fold_tree(BCOM, unsignedchartype, ucon(5, unsignedchartype), nullptr)->u.value.uval,
              250u);
    t = fold_tree(NEG, doubletype, dcon(2.0), nullptr);
    EXPECT_EQ(t->op, CNSTF);
    EXPECT_EQ(t->u.value.dval, -2.0);

    // Double negation and double complement cancel.
    struct {
        int op;
        Type **ty;
    } twice[] = {{NEG, &inttype}, {NEG, &doubletype}, {BCOM, &inttype}, {BCOM, &unsignedtype}};
    for (auto &row : twice) {
        // The first application must stay a tree of the same operator; the second must give back x
        // itself, the same pointer and not an equal copy.
        Tree *x = var(*row.ty);
        Tree *once = fold_tree(row.op, *row.ty, x, nullptr);
        EXPECT_EQ(generic(once->op), row.op);
        EXPECT_EQ(fold_tree(row.op, *row.ty, once, nullptr), x);
    }
    EXPECT_EQ(diagnostics(), "");
}

// -------------------------------------------------------- identity rules

TEST_F(Fold, IdentitiesAndStrengthReductions) {
    // The checks compare pointers: an operation that changes nothing has to return the operand
    // tree itself, whichever side the constant stands on. 0 - x is no identity and stays SUBI.
    Tree *x = var(inttype), *u = var(unsignedtype);
    EXPECT_EQ(fold_tree(ADD, inttype, x, icon(0)), x);
    EXPECT_EQ(fold_tree(ADD, inttype, icon(0), x), x);
    EXPECT_EQ(fold_tree(ADD, unsignedtype, ucon(0), u), u);
    EXPECT_EQ(fold_tree(SUB, inttype, x, icon(0)), x);
    EXPECT_EQ(fold_tree(SUB, unsignedtype, u, ucon(0)), u);
    EXPECT_EQ(fold_tree(SUB, inttype, icon(0), x)->op, SUBI);
    EXPECT_EQ(fold_tree(MUL, inttype, x, icon(1)), x);
    EXPECT_EQ(fold_tree(MUL, inttype, icon(1), x), x);
    EXPECT_EQ(fold_tree(MUL, unsignedtype, ucon(1), u), u);
    EXPECT_EQ(fold_tree(DIV, inttype, x, icon(1)), x);
    EXPECT_EQ(fold_tree(DIV, unsignedtype, u, ucon(1)), u);
    EXPECT_EQ(fold_tree(LSH, inttype, x, icon(0)), x);
    EXPECT_EQ(fold_tree(RSH, unsignedtype, u, icon(0)), u);
    EXPECT_EQ(fold_tree(BOR, inttype, icon(0), x), x);
    EXPECT_EQ(fold_tree(BXOR, unsignedtype, u, ucon(0)), u);
    EXPECT_EQ(fold_tree(BAND, inttype, x, icon(-1)), x);
    EXPECT_EQ(fold_tree(BAND, unsignedtype, ucon(0xFFFFFFFF), u), u);

    // x * 8 is a shift, the constant moved right; x * -8 stays, constant first.
    Tree *t = fold_tree(MUL, inttype, x, icon(8));
    // 8 is 2 to the 3, so the product becomes x << 3, with the count as an int constant on the
    // right. A negative factor such as -8 is no power of two; it stays a product, and there the
    // constant is moved to the left.
    ASSERT_EQ(t->op, LSHI);
    EXPECT_EQ(t->kids[0], x);
    EXPECT_EQ(t->kids[1]->op, CNSTI);
    EXPECT_EQ(t->kids[1]->u.value.ival, 3);
    t = fold_tree(MUL, inttype, x, icon(-8));
    ASSERT_EQ(t->op, MULI);
    EXPECT_EQ(t->kids[0]->u.value.ival, -8);
    EXPECT_EQ(t->kids[1], x);
    t = fold_tree(MUL, unsignedtype, ucon(8), u);
    ASSERT_EQ(t->op, LSHU);
    EXPECT_EQ(t->kids[1]->u.value.ival, 3);
    // 4 * (x + 1) distributes: (x << 2) + 4.
    t = fold_tree(MUL, inttype, icon(4), fold_tree(ADD, inttype, x, icon(1)));
    // The outer factor is multiplied into the constant, 4 * 1 = 4, and the factor left on x is
    // folded again, which turns it into a shift.
    ASSERT_EQ(t->op, ADDI);
    EXPECT_EQ(t->kids[0]->op, LSHI);
    EXPECT_EQ(t->kids[1]->u.value.ival, 4);
    t = fold_tree(MUL, inttype, icon(3), fold_tree(SUB, inttype, x, icon(2)));
    // 3 * (x - 2) becomes 3 * x - 6. As 3 is no power of two, the left part remains a product.
    ASSERT_EQ(t->op, SUBI);
    EXPECT_EQ(t->kids[0]->op, MULI);
    EXPECT_EQ(t->kids[1]->u.value.ival, 6);

    // x / 4u is a shift; signed division and remainders by 1u stay.
    t = fold_tree(DIV, unsignedtype, u, ucon(4));
    ASSERT_EQ(t->op, RSHU);
    EXPECT_EQ(t->kids[1]->u.value.ival, 2);
    // A signed quotient can't become a shift, because division truncates toward zero and an
    // arithmetic shift rounds down: -7 / 4 is -1, but -7 >> 2 is -2.
    EXPECT_EQ(fold_tree(DIV, inttype, x, icon(4))->op, DIVI);
    EXPECT_EQ(fold_tree(DIV, inttype, x, icon(0))->op, DIVI);
    EXPECT_EQ(fold_tree(MOD, unsignedtype, u, ucon(1))->op, MODU);
    EXPECT_EQ(diagnostics(), "");
}

TEST_F(Fold, SequencesKeepOnlyTheEffects) {
    // x % 1 and x & 0 are (x, 0): the read of x is elided with a warning.
    struct {
        // Each row pairs an operator with the constant that fixes its result at 0 whatever the
        // left operand is. The operand can't simply be dropped, since it might have effects, so
        // the result is a sequence with the operand on the left and the 0 on the right.
        int op;
        Type **ty;
        Tree *(*zero_or_one)();
    } rows[] = {
        {MOD, &inttype, [] { return icon(1); }},
        {BAND, &inttype, [] { return icon(0); }},
        {BAND, &unsignedtype, [] { return ucon(0); }},
    };
    for (auto &row : rows) {
        Tree *t = fold_tree(row.op, *row.ty, var(*row.ty), row.zero_or_one());
        ASSERT_EQ(t->op, RIGHT);
        EXPECT_EQ(t->type, *row.ty);
        // A plain read has no effect, so the left side ends up empty, which is what the warning
        // reports. The value of the sequence is still its right side.
        EXPECT_EQ(t->kids[0], nullptr);
        ASSERT_EQ(generic(t->kids[1]->op), CNST);
        EXPECT_EQ(t->kids[1]->u.value.ival, 0);
        EXPECT_EQ(diagnostics(), "0: warning: expression with no effect elided\n");
    }
}

TEST_F(Fold, FloatingArithmetic) {
    // An overflow stays a tree unless a constant is required, and then it folds to an infinity
    // with a warning. This includes 1.0 / 0.0, whereas an integer division by zero stays even when
    // required.
    struct {
        int op;
        double x, y;
        int required;
        int want_op;
        double want;
        bool warns;
    } rows[] = {
        {ADD, 1.5, 2.25, 0, CNSTF, 3.75, false},
        {ADD, DBL_MAX, DBL_MAX, 0, ADDF, 0, false},
        {ADD, DBL_MAX, DBL_MAX, 1, CNSTF, INFINITY, true},
        {SUB, 1.0, 4.0, 0, CNSTF, -3.0, false},
        {SUB, -DBL_MAX, DBL_MAX, 0, SUBF, 0, false},
        {MUL, 1.5, 4.0, 0, CNSTF, 6.0, false},
        {MUL, 1e200, 1e200, 0, MULF, 0, false},
        {MUL, 1e200, -1e200, 1, CNSTF, -INFINITY, true},
        {DIV, 1.0, 4.0, 0, CNSTF, 0.25, false},
        {DIV, 1.0, 0.0, 0, DIVF, 0, false},
        {DIV, 1.0, 0.0, 1, CNSTF, INFINITY, true},
        {DIV, -1.0, 0.0, 1, CNSTF, -INFINITY, true},
        {DIV, 1e300, 1e-300, 0, DIVF, 0, false},
    };
    for (auto &row : rows) {
        constant_required = row.required;
        Tree *t = fold_tree(row.op, doubletype, dcon(row.x), dcon(row.y));
        ASSERT_EQ(t->op, row.want_op) << row.x << " " << row.y;
        if (t->op == CNSTF) {
            EXPECT_EQ(t->u.value.dval, row.want);
        }
        EXPECT_EQ(count(diagnostics(), OVERFLOW), row.warns ? 1 : 0);
    }
    // 0.0 / 0.0 folds to a NaN only while a constant is required.
    constant_required = 0;
    EXPECT_EQ(fold_tree(DIV, doubletype, dcon(0.0), dcon(0.0))->op, DIVF);
    constant_required = 1;
    Tree *t = fold_tree(DIV, doubletype, dcon(0.0), dcon(0.0));
    ASSERT_EQ(t->op, CNSTF);
    EXPECT_TRUE(std::isnan(t->u.value.dval));
    EXPECT_EQ(diagnostics(), OVERFLOW);
    // A float result is checked against the float limits.
    constant_required = 0;
    // The sum of two FLT_MAX fits a double easily, so this stays a tree only because the limits
    // are those of the result type.
    EXPECT_EQ(fold_tree(ADD, floattype, dcon(FLT_MAX, floattype), dcon(FLT_MAX, floattype))->op, ADDF);
    // The constant of a multiplication goes left, of an addition right.
    Tree *x = var(doubletype);
    t = fold_tree(MUL, doubletype, x, dcon(2.0));
    EXPECT_EQ(t->kids[0]->op, CNSTF);
    t = fold_tree(ADD, doubletype, dcon(2.0), x);
    EXPECT_EQ(t->kids[0], x);
}

// --------------------------------------------------------------- comparisons

TEST_F(Fold, FloatingComparisonsFollowIeee) {
    double nan = std::nan("");
    // With NaN on either side all the orderings and EQ give 0, and NE alone gives 1. Plus and
    // minus zero are equal, so neither is less than the other. A folder that derived one
    // comparison by negating another would fail on the NaN rows.
    struct {
        int op;
        double x, y;
        int want;
    } rows[] = {
        {EQ, nan, nan, 0}, {NE, nan, nan, 1}, {LT, nan, 1, 0}, {GE, nan, 1, 0},
        {GT, 1, nan, 0},   {LE, 1, nan, 0},   {EQ, 0.0, -0.0, 1}, {LT, -0.0, 0.0, 0},
        {LT, 1, 2, 1},     {GE, 2, 2, 1},
    };
    for (auto &row : rows) {
        Tree *t = fold_tree(row.op + F, inttype, dcon(row.x), dcon(row.y));
        ASSERT_EQ(t->op, CNSTI);
        EXPECT_EQ(t->u.value.ival, row.want) << row.op << " " << row.x << " " << row.y;
    }
}

TEST_F(Fold, UnsignedComparisonsWithZeroAreConstant) {
    const char *warning = "0: warning: result of unsigned comparison is constant\n";
    // No unsigned value is below 0, so u >= 0 and 0 <= u are 1, while u < 0 and 0 > u are 0,
    // whatever u holds. The four rows put the zero on the side where this is true; with it on the
    // other side the test depends on u.
    struct {
        int op;
        bool zero_left;
        int want;
    } rows[] = {{GEU, false, 1}, {GTU, true, 0}, {LEU, true, 1}, {LTU, false, 0}};
    for (auto &row : rows) {
        Tree *u = var(unsignedtype);
        Tree *t = row.zero_left ? fold_tree(row.op, inttype, ucon(0), u)
                                : fold_tree(row.op, inttype, u, ucon(0));
        ASSERT_EQ(t->op, RIGHT);
        EXPECT_EQ(t->type, inttype);
        // The variable is kept for its effects and, being a plain read, is then elided. That is
        // why two warnings appear, one for the constant result and one for the elision.
        EXPECT_EQ(t->kids[0], nullptr);
        EXPECT_EQ(t->kids[1]->op, CNSTI);
        EXPECT_EQ(t->kids[1]->u.value.ival, row.want);
        std::string err = diagnostics();
        EXPECT_EQ(count(err, warning), 1);
        EXPECT_EQ(count(err, "expression with no effect elided"), 1);
    }
    // Two constants take the same rule; in a constant expression the
    // constant operand is kept.
    constant_required = 1;
    Tree *t = fold_tree(GEU, inttype, ucon(5), ucon(0));
    // Both operands are constants, yet the result is a sequence and no plain constant, since the
    // rule for comparisons with zero applies first. The 5 stays on the left and no elision is
    // reported, so the text is exactly one warning.
    ASSERT_EQ(t->op, RIGHT);
    EXPECT_EQ(t->kids[0]->op, CNSTU);
    EXPECT_EQ(diagnostics(), warning);
}

TEST_F(Fold, OtherComparisonsOfNonConstantsStay) {
    Tree *x = var(inttype);
    Tree *t = fold_tree(EQ + I, inttype, icon(0), x);
    ASSERT_EQ(t->op, EQI);
    // EQ is symmetric, so 0 == x can be turned into x == 0 with the constant on the right. In 0 <
    // x the operands keep their places, because swapping them alone would change the meaning.
    EXPECT_EQ(t->kids[0], x);
    EXPECT_EQ(fold_tree(LT + I, inttype, icon(0), x)->kids[0]->op, CNSTI);
    EXPECT_EQ(fold_tree(GE + F, inttype, var(doubletype), dcon(1))->op, GEF);
    EXPECT_EQ(diagnostics(), "");
}

// ------------------------------------------------------------------ logic

TEST_F(Fold, LogicalOperatorsCarryNoSuffix) {
    // AND, OR and NOT come back with the bare operator code, unlike arithmetic, which gains a type
    // suffix.
    Tree *x = var(inttype), *y = var(inttype);
    Tree *t = fold_tree(AND, inttype, x, y);
    EXPECT_EQ(t->op, AND);
    EXPECT_EQ(fold_tree(OR, inttype, x, y)->op, OR);
    EXPECT_EQ(fold_tree(NOT, inttype, x, nullptr)->op, NOT);
    Tree *zero = icon(0);
    // A false left side decides the AND, so that same constant tree is the result and y is
    // dropped. OR has to give a truth value, so a left side of 7 yields a new constant 1 and not
    // the 7.
    EXPECT_EQ(fold_tree(AND, inttype, zero, y), zero);
    t = fold_tree(OR, inttype, icon(7), y);
    ASSERT_EQ(t->op, CNSTI);
    EXPECT_EQ(t->u.value.ival, 1);
    EXPECT_EQ(fold_tree(NOT, inttype, icon(0), nullptr)->u.value.ival, 1);
    EXPECT_EQ(fold_tree(NOT, inttype, icon(-3), nullptr)->u.value.ival, 0);
}

// ---------------------------------------------------------------- pointers

TEST_F(Fold, PointerConstantsMove) {
    Type *ip = pointer_type(inttype);
    // Offsets at this level are in bytes: adding 4 to an int pointer at 0x100 gives 0x104, with no
    // scaling by the size of an int. Whoever builds the tree has to scale the index first.
    Tree *t = fold_tree(ADD + P, ip, icon(4), pcon(0x100, ip));
    ASSERT_EQ(t->op, CNSTP);
    EXPECT_EQ(t->type, ip);
    EXPECT_EQ((uintptr_t)t->u.value.pval, 0x104u);
    t = fold_tree(ADD + P, ip, pcon(0x100, ip), icon(-4));
    EXPECT_EQ((uintptr_t)t->u.value.pval, 0xFCu);
    // Addresses are 32-bit values: below 0 they wrap.
    t = fold_tree(ADD + P, ip, icon(-4), pcon(0, ip));
    EXPECT_EQ((uintptr_t)t->u.value.pval, 0xFFFFFFFCu);
    t = fold_tree(ADD + P, ip, ucon(8), pcon(0xFFFFFFFC, ip));
    // 0xFFFFFFFC + 8 is 0x100000004, and the low 32 bits are 4.
    EXPECT_EQ((uintptr_t)t->u.value.pval, 4u);
    // The difference of two constant pointers is also in bytes, 0x108 - 0x100 = 8, and still has
    // pointer form.
    t = fold_tree(SUB + P, ip, pcon(0x108, ip), pcon(0x100, ip));
    ASSERT_EQ(t->op, CNSTP);
    EXPECT_EQ((uintptr_t)t->u.value.pval, 8u);
    EXPECT_EQ(diagnostics(), "");
}

TEST_F(Fold, PointerArithmeticOnValues) {
    Type *ip = pointer_type(inttype);
    Tree *p = var(ip);
    Tree *t = fold_tree(ADD + P, ip, icon(0), p);
    // Adding 0 without a change of type gives the same tree back. With another pointer type the
    // node is made anew with that type, but with the same operator and operand.
    EXPECT_EQ(t, p);
    t = fold_tree(ADD + P, charptrtype, ucon(0), p);
    EXPECT_EQ(t->type, charptrtype);
    EXPECT_EQ(t->op, p->op);
    EXPECT_EQ(t->kids[0], p->kids[0]);
    // p - 4 is p + -4, with the pointer first.
    t = fold_tree(SUB + P, ip, p, icon(4));
    ASSERT_EQ(t->op, ADDP);
    EXPECT_EQ(t->kids[0], p);
    EXPECT_EQ(t->kids[1]->u.value.ival, -4);
    t = fold_tree(SUB + P, ip, p, icon(INT_MIN));
    ASSERT_EQ(t->op, ADDP);
    // INT_MIN has no positive counterpart, so its negation wraps to itself. For 32-bit addresses
    // this changes nothing, as adding and subtracting 2 to the 31 lead to the same place.
    EXPECT_EQ(t->kids[1]->u.value.ival, INT_MIN);
    // A sequence before the pointer moves the addition inside.
    Tree *seq = new_tree(RIGHT, ip, var(inttype), p);
    t = fold_tree(ADD + P, ip, icon(8), seq);
    // The value of a sequence is its right side, so the addition is applied there and the left
    // side is kept as it was.
    ASSERT_EQ(t->op, RIGHT);
    EXPECT_EQ(t->kids[0], seq->kids[0]);
    EXPECT_EQ(t->kids[1]->op, ADDP);
    // With an empty right side the value is the left one, so here the addition has to go into
    // kids[0].
    Tree *first = new_tree(RIGHT, ip, p, nullptr);
    t = fold_tree(ADD + P, ip, icon(8), first);
    ASSERT_EQ(t->op, RIGHT);
    EXPECT_EQ(t->kids[1], nullptr);
    EXPECT_EQ(t->kids[0]->op, ADDP);
    EXPECT_EQ(diagnostics(), "");
}

TEST_F(Fold, GeneratedAddressesMoveOnlyNear) {
    Type *cp = charptrtype;
    // The symbol is marked as generated, which limits how far its address may move. These offsets
    // lie just outside: 32768 and -32769 for signed constants, and 65537 for unsigned ones. The
    // accepted counterparts, 32767 and 65536, are tested with an address operation in place
    // further down.
    Symbol *g = global_symbol("7", array_type(chartype, 100000, 0));
    g->generated = 1;
    Tree *t = fold_tree(ADD + P, cp, icon(32768), address_of(g));
    EXPECT_EQ(t->op, ADDP);
    t = fold_tree(ADD + P, cp, icon(-32769), address_of(g));
    EXPECT_EQ(t->op, ADDP);
    t = fold_tree(ADD + P, cp, ucon(65537), address_of(g));
    EXPECT_EQ(t->op, ADDP);
}

// The address operation of a target, recorded.
Symbol *recorded_sym, *recorded_base;
int recorded_offset, recorded_calls;
// p is the new symbol, q the one it is based on and n the distance in bytes. The function is
// called through a plain pointer, which can't carry state, so it leaves its arguments in globals.
// Only the latest call is kept; the counter tells how many there were.
void record_address(Symbol *p, Symbol *q, int n) {
    recorded_sym = p;
    recorded_base = q;
    recorded_offset = n;
    recorded_calls++;
}

// Installs the recording function as the address operation of the null target for the length of
// one test. nullIR is shared by the whole program, so TearDown has to put the old pointer back or
// later tests would see the recorder.
class AddressFold : public Fold {
protected:
    void SetUp() override {
        Fold::SetUp();
        // Saved after the base class has been set up, so that anything it does to the target is
        // kept and restored.
        saved = nullIR.address;
        nullIR.address = record_address;
        recorded_calls = 0;
    }
    void TearDown() override {
        nullIR.address = saved;
        Fold::TearDown();
    }
    void (*saved)(Symbol *, Symbol *, int);
};

TEST_F(AddressFold, GlobalPlusConstantIsANewAddress) {
    Symbol *a = global_symbol("a", array_type(inttype, 10, 0));
    Type *ip = pointer_type(inttype);
    // &a + 4 becomes the address of a new symbol, and the target is told once where that symbol
    // lies. No addition is left for run time.
    Tree *t = fold_tree(ADD + P, ip, icon(4), address_of(a));
    ASSERT_EQ(t->op, ADDRGP);
    EXPECT_EQ(t->type, ip);
    Symbol *q = t->u.sym;
    ASSERT_NE(q, a);
    EXPECT_EQ(recorded_calls, 1);
    EXPECT_EQ(recorded_sym, q);
    EXPECT_EQ(recorded_base, a);
    EXPECT_EQ(recorded_offset, 4);
    // The new symbol has the type the result points to, int, and not the array type of a.
    EXPECT_EQ(q->type, inttype);
    EXPECT_EQ(q->scope, GLOBAL);
    EXPECT_EQ(q->sclass, STATIC);  // the copy of an external name is private
    EXPECT_TRUE(q->computed);
    EXPECT_TRUE(q->defined);
    EXPECT_EQ(q->ref, 1.0f);
    // The name is a number, so it can't clash with a C identifier.
    EXPECT_TRUE(q->name[0] >= '1' && q->name[0] <= '9');
    // The moved address moves again from the new symbol.
    t = fold_tree(ADD + P, ip, ucon(8), t);
    ASSERT_EQ(t->op, ADDRGP);
    // The second move starts from the new symbol and not from a: the target is told q + 8, not a +
    // 12. A target therefore has to accept a base that was itself computed.
    EXPECT_EQ(recorded_base, q);
    EXPECT_EQ(recorded_offset, 8);
    // p - 4 of an address moves it back.
    t = fold_tree(SUB + P, ip, address_of(a), icon(4));
    ASSERT_EQ(t->op, ADDRGP);
    // The subtraction is first turned into an addition of -4, so the target sees a negative
    // offset.
    EXPECT_EQ(recorded_offset, -4);
    EXPECT_EQ(diagnostics(), "");
}

TEST_F(AddressFold, GeneratedGlobalWithinReach) {
    Symbol *g = global_symbol("7", array_type(chartype, 100000, 0));
    g->generated = 1;
    g->sclass = STATIC;
    Tree *t = fold_tree(ADD + P, charptrtype, icon(32767), address_of(g));
    ASSERT_EQ(t->op, ADDRGP);
    // The copy of a generated symbol is generated too, so the limits on distance hold for it as
    // well.
    EXPECT_TRUE(t->u.sym->generated);
    EXPECT_EQ(recorded_offset, 32767);
    t = fold_tree(ADD + P, charptrtype, ucon(65536), address_of(g));
    ASSERT_EQ(t->op, ADDRGP);
    EXPECT_EQ(recorded_offset, 65536);
}

TEST_F(AddressFold, OffsetsReassociateOntoAddresses) {
    Symbol *a = global_symbol("a", array_type(inttype, 10, 0));
    Type *ip = pointer_type(inttype);
    Tree *i = var(inttype);
    // (i + 4) + &a is i + (&a + 4).
    Tree *t = fold_tree(ADD + P, ip, fold_tree(ADD, inttype, i, icon(4)), address_of(a));
    // The constant is moved from the index to the address, where it disappears into a new symbol.
    // What remains is one addition of the bare index, found as the same tree i on the left.
    ASSERT_EQ(t->op, ADDP);
    EXPECT_EQ(t->kids[0], i);
    ASSERT_EQ(t->kids[1]->op, ADDRGP);
    EXPECT_EQ(recorded_offset, 4);
    // (i - 4) + &a is i + (&a - 4).
    t = fold_tree(ADD + P, ip, fold_tree(SUB, inttype, i, icon(4)), address_of(a));
    ASSERT_EQ(t->op, ADDP);
    EXPECT_EQ(recorded_offset, -4);
    // (i + &a) + 8 moves the address.
    t = fold_tree(ADD + P, ip, icon(8), new_tree(ADDP, ip, i, address_of(a)));
    ASSERT_EQ(t->op, ADDP);
    EXPECT_EQ(t->kids[0], i);
    EXPECT_EQ(t->kids[1]->op, ADDRGP);
    EXPECT_EQ(recorded_offset, 8);
}

TEST_F(AddressFold, NoAddressOperationKeepsTheAddition) {
    // A target without an address operation can't define a symbol at an offset, so the addition
    // has to stay in the tree. TearDown restores the pointer SetUp saved, so clearing it here
    // needs no repair.
    nullIR.address = nullptr;
    Symbol *a = global_symbol("a", array_type(inttype, 10, 0));
    Tree *t = fold_tree(ADD + P, pointer_type(inttype), icon(4), address_of(a));
    EXPECT_EQ(t->op, ADDP);
    EXPECT_EQ(recorded_calls, 0);
}

// ------------------------------------------------------ rules through builders

TEST_F(Fold, UnsignedRemainderByAPowerOfTwoIsAMask) {
    Tree *u = var(unsignedtype);
    Tree *t = fold_tree(MOD, unsignedtype, u, ucon(8));
    // For an unsigned value, the remainder by 8 is its low three bits, hence the mask 8 - 1 = 7.
    // Two constants fold fully: 13 & 7 is 5.
    ASSERT_EQ(t->op, BANDU);
    EXPECT_EQ(t->kids[0], u);
    EXPECT_EQ(t->kids[1]->u.value.uval, 7u);
    t = fold_tree(MOD, unsignedtype, ucon(13), ucon(8));
    ASSERT_EQ(t->op, CNSTU);
    EXPECT_EQ(t->u.value.uval, 5u);
}

TEST_F(Fold, UnsignedTestsAgainstZeroBecomeEqualities) {
    Tree *u = var(unsignedtype);
    // These are the placements where the answer depends on u: u > 0 and 0 < u mean u != 0, and u
    // <= 0 and 0 >= u mean u == 0. Since nothing is constant, there is no warning.
    struct {
        int op;
        bool zero_left;
        int want;
    } rows[] = {{GTU, false, NEU}, {LEU, false, EQU}, {GEU, true, EQU}, {LTU, true, NEU}};
    for (auto &row : rows) {
        Tree *t = row.zero_left ? fold_tree(row.op, inttype, ucon(0), u)
                                : fold_tree(row.op, inttype, u, ucon(0));
        ASSERT_EQ(t->op, row.want);
        // The zero ends up on the right even where it was given on the left, so the result has one
        // form.
        EXPECT_EQ(t->kids[0], u);
        EXPECT_EQ(t->kids[1]->op, CNSTU);
    }
    EXPECT_EQ(diagnostics(), "");
}

TEST_F(Fold, BitFieldTestsAgainstZeroTestTheUnit) {
    // Bit positions count from 1: a field of width 3 at position 5 covers bits 4 to 6, so the mask
    // is 7 << 4 = 0x70. Comparing with zero needs no extraction, as masking the unit in place is
    // enough.
    Field f = {};
    f.name = intern_c_string("f");
    f.type = unsignedtype;
    f.bit_width = 3;
    f.bit_pos = 5;
    Tree *unit = var(unsignedtype);
    Tree *field = new_tree(FIELD, unsignedtype, unit, nullptr);
    field->u.field = &f;
    Tree *t = fold_tree(NE + U, inttype, field, ucon(0));
    ASSERT_EQ(t->op, NEU);
    ASSERT_EQ(t->kids[0]->op, BANDU);
    EXPECT_EQ(t->kids[0]->kids[0], unit);
    EXPECT_EQ(t->kids[0]->kids[1]->u.value.uval, 0x70u);
    // A signed field of the full width masks every bit.
    f.type = inttype;
    f.bit_width = 32;
    f.bit_pos = 1;
    field = new_tree(FIELD, inttype, unit, nullptr);
    field->u.field = &f;
    t = fold_tree(EQ + I, inttype, icon(0), field);
    // The field is signed, but the test is done on its unsigned unit, so the comparison becomes
    // unsigned. For equality with zero the sign makes no difference.
    ASSERT_EQ(t->op, EQU);
    EXPECT_EQ(t->kids[0], unit);  // and with all ones is the unit itself
    EXPECT_EQ(diagnostics(), "");
}

TEST_F(Fold, IntegerConstantExpressionsConvertToInt) {
    // The conversion to int inside a required constant folds with a warning.
    Tree *c = ucon(0xFFFFFFFF);
    // Used as a counter, raised and lowered around the conversion, so that such regions can nest.
    constant_required++;
    Tree *t = cast_tree(c, inttype);
    constant_required--;
    ASSERT_EQ(t->op, CNSTI);
    EXPECT_EQ(t->u.value.ival, -1);
    EXPECT_EQ(count(diagnostics(), "overflow in converting"), 1);
}

// ------------------------------------------------------------ no undefined

// Every integer and floating operator over the extreme values: under the
// sanitizers this shows that no operand reaches undefined host arithmetic.
TEST_F(Fold, ExtremeOperandsStayDefined) {
    // The values sit at and next to the limits of int, around the shift counts 31, 32, 63 and 64,
    // and at the edges of 16 bits, together with 0 and 1, the special divisors. Every pair is
    // tried with each operator and type, with and without a required constant: 2 * 5 * 16 * 17 *
    // 17 = 46240 combinations.
    const int ints[] = {INT_MIN, INT_MIN + 1, -65536, -32768, -2, -1, 0, 1, 2,
                        31, 32, 63, 64, 32767, 65536, INT_MAX - 1, INT_MAX};
    const int int_ops[] = {ADD, SUB, MUL, DIV, MOD, LSH, RSH, BAND, BOR, BXOR,
                           EQ, NE, LT, LE, GT, GE};
    Type **types[] = {&inttype, &longtype, &unsignedtype, &unsignedlongtype, &shorttype};
    for (int required = 0; required < 2; required++)
        for (Type **tp : types)
            for (int op : int_ops)
                for (int x : ints)
                    for (int y : ints) {
                        Type *ty = *tp;
                        constant_required = required;
                        bool sign = ty->op == INT;
                        bool shift = op == LSH || op == RSH;
                        Tree *l = sign ? icon(x, ty) : ucon((unsigned)x, ty);
                        // A shift count is an int whatever the left type; the other operators need
                        // both operands of the same type.
                        Tree *r = shift ? icon(y) : sign ? icon(y, ty) : ucon((unsigned)y, ty);
                        int o = op;
                        Type *rty = ty;
                        if (op >= EQ && op <= NE) {
                            // The comparisons need the operand's type as a suffix and give an int,
                            // the same rule the table test follows.
                            o += ty->op;
                            rty = inttype;
                        }
                        ASSERT_NE(fold_tree(o, rty, l, r), nullptr);
                        // The same right operand with a value on the left,
                        // for the rules that need no other builder.
                        if (!(op >= EQ && op <= NE) && !(op == MOD && !sign)) {
                            ASSERT_NE(fold_tree(op, ty, var(ty), r), nullptr);
                        }
                        // Freed after each combination so that the trees don't pile up. None of
                        // them may be used past this line.
                        arena_free_all(ARENA_STMT);
                    }
    for (int x : ints) {
        constant_required = 1;
        // The results are ignored here: these calls only have to finish without undefined
        // arithmetic, and several would warn. They cover the negation of INT_MIN and addresses
        // near both ends of the 32-bit range.
        fold_tree(NEG, inttype, icon(x), nullptr);
        fold_tree(BCOM, inttype, icon(x), nullptr);
        fold_tree(CVI + I, signedchartype, icon(x), nullptr);
        fold_tree(CVU + I, shorttype, ucon((unsigned)x), nullptr);
        fold_tree(CVI + F, floattype, icon(x), nullptr);
        fold_tree(ADD + P, voidptrtype, icon(x), pcon(0xFFFFFFF0));
        fold_tree(SUB + P, voidptrtype, pcon(16), icon(x));
    }
    // Converting a double outside the range of int is undefined on the host, so the list has the
    // first whole values outside it, 2147483648.0 and -2147483649.0, as well as NaN and the
    // infinities. FLT_MAX * 2.0 fits a double but no float.
    const double doubles[] = {std::nan(""), INFINITY, -INFINITY, DBL_MAX, -DBL_MAX, 0.0, -0.0,
                              1e-300, -1e-300, 1.0, -1.0, 2147483648.0, -2147483649.0, 3e9,
                              -3e9, 1e300, FLT_MAX * 2.0};
    const int double_ops[] = {ADD, SUB, MUL, DIV, EQ, NE, LT, LE, GT, GE};
    for (int required = 0; required < 2; required++) {
        constant_required = required;
        for (double x : doubles) {
            fold_tree(CVF + I, inttype, dcon(x), nullptr);
            fold_tree(CVF + I, longtype, dcon(x), nullptr);
            fold_tree(CVF + F, floattype, dcon(x), nullptr);
            fold_tree(NEG, doubletype, dcon(x), nullptr);
            for (double y : doubles)
                for (int op : double_ops) {
                    // Comparisons get the suffix F and an int result. The pairs are run once as
                    // double and once as float, so both sets of limits are used.
                    bool cmp = op >= EQ && op <= NE;
                    fold_tree(cmp ? op + F : op, cmp ? inttype : doubletype, dcon(x), dcon(y));
                    fold_tree(cmp ? op + F : op, cmp ? inttype : floattype, dcon(x, floattype),
                              dcon(y, floattype));
                }
            arena_free_all(ARENA_STMT);
        }
    }
}

}  // namespace
