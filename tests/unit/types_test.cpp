// Types: the basic types under the null record and under other metrics, the
// type options, sharing, qualifiers, arrays, functions, tags and members,
// compatibility and composites, promotion, suffix codes, and type printing.
//
// The basic types are made once per process.  Tests of the null record share
// the process; tests of other metrics or options run their checks in a fresh
// process (a "threadsafe" death test re-executes the binary for that one
// test), where no type has been made yet.
#include "ansic.h"
#include "fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <sys/resource.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using fixture::program_name;
using fixture::use_null_types;

// The text the formatter writes for fmt to a stream (so %t works).
std::string stream_text(const char *fmt, ...) {
    // format_core writes to a FILE here, so a temporary file collects the text and is read back
    // byte by byte. The rewind is required: C allows no read directly after a write on the same
    // stream without repositioning.
    FILE *tmp = tmpfile();
    va_list ap;
    va_start(ap, fmt);
    format_core(tmp, nullptr, fmt, ap);
    va_end(ap);
    rewind(tmp);
    std::string s;
    for (int c; (c = fgetc(tmp)) != EOF;)
        s += (char)c;
    fclose(tmp);
    return s;
}

// Gives the description of a type in words, the form used in diagnostics, as %t prints it.
std::string words(Type *ty) {
    return stream_text("%t", ty);
}

// %k needs the lexer's token names; tests that print qualifiers, tags or
// storage classes wait for them.
bool have_token_names() {
    // Two entries, one qualifier and one tag keyword, are taken as a sign that the whole table is
    // filled.
    return token_names[CONST] != nullptr && token_names[STRUCT] != nullptr;
}

// This has to be a macro. GTEST_SKIP returns from the function it stands in, so from a helper
// function it would leave the helper and let the test run on.
#define NEED_TOKEN_NAMES() \
    if (!have_token_names()) GTEST_SKIP() << "token names are not built yet"

// Checks made in a fresh process collect their failures here; the child
// prints them and exits with 1, so that the parent's expectation fails with
// the text.
std::string child_failures;

// Records the failed condition as text and carries on, so one run of a child reports several
// failures. A gtest expectation would not do, because its result would stay in the child and never
// reach the parent.
#define CHILD_CHECK(cond)                                                   \
    do                                                                      \
        if (!(cond))                                                        \
            child_failures += std::string(__FILE__ ":") +                   \
                              std::to_string(__LINE__) + ": " #cond "\n";   \
    while (0)

// Ends the child and never returns. The parent expects exit code 0, so code 1 fails its
// expectation, and gtest then shows the stderr text with the collected failures.
[[noreturn]] void child_finish() {
    if (!child_failures.empty()) {
        fputs(child_failures.c_str(), stderr);
        exit(1);
    }
    exit(0);
}

// The test record of a fresh process: a copy of the null record, so that
// the options rewrite the copy.
Target test_record;

// Runs initialize_types with "ansic", the given options and a final null.
void init_with(std::vector<const char *> options, Target *record = &test_record) {
    // The record is copied afresh from nullIR on each call, so options from an earlier call cannot
    // linger in it. The types themselves are made once per process, so a second call in the same
    // process would no longer change them.
    test_record = nullIR;
    IR = record;
    // Static storage keeps the argument vector alive after the function returns, and clear() keeps
    // arguments of an earlier call out of it.
    static std::vector<char *> argv;
    argv.clear();
    argv.push_back(program_name);
    for (const char *o : options)
        argv.push_back(const_cast<char *>(o));
    // The count is taken before the null is added, so argv[argc] is null, as it is for main.
    int argc = (int)argv.size();
    argv.push_back(nullptr);
    initialize_types(argc, argv.data());
}

// Runs the given statements in a new process and expects them to end through child_finish with
// code 0. It is variadic because the statements contain commas outside parentheses. In the
// threadsafe style the child runs the test from its start up to this point, so anything written
// before the macro runs there too. The previous style is restored for the other death tests.
#define IN_FRESH_PROCESS(...)                                               \
    do {                                                                    \
        std::string style = GTEST_FLAG_GET(death_test_style);               \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                     \
        EXPECT_EXIT(([&] {                                                  \
                        __VA_ARGS__;                                        \
                        child_finish();                                     \
                    }()),                                                   \
                    testing::ExitedWithCode(0), "");                        \
        GTEST_FLAG_SET(death_test_style, style);                            \
    } while (0)

// Expects initialize_types to exit with 1 and stderr to match the regular expression. The options
// come in their own parentheses, as ({"-intmetric=3,2,0"}), so that the text after init_with turns
// into a complete argument list and commas inside it do not split the macro's arguments.
#define EXPECT_FRESH_FAILURE(options, message)                              \
    do {                                                                    \
        std::string style = GTEST_FLAG_GET(death_test_style);               \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                     \
        EXPECT_EXIT(init_with options, testing::ExitedWithCode(1), message); \
        GTEST_FLAG_SET(death_test_style, style);                            \
    } while (0)

// Whether the bytes of a range Value beyond its 32-bit member are zero.
bool upper_bytes_zero(const Value &v) {
    // Copying to bytes inspects the whole union without reading a member that was not stored.
    // Starting at index 4 takes the first four bytes as the low half, which holds on a
    // little-endian host.
    unsigned char bytes[sizeof(Value)];
    memcpy(bytes, &v, sizeof bytes);
    for (size_t i = 4; i < sizeof bytes; i++)
        if (bytes[i] != 0)
            return false;
    return true;
}

// Tags must be interned, since names are looked up by pointer and not by spelling. An empty tag
// asks for a generated one.
Type *tagged(int op, const char *tag) {
    return new_tagged_type(op, intern_c_string(tag));
}

// Completes a tagged type as the declaration parser would.
Type *complete(Type *ty, int size, int align) {
    // Sets what the queries depend on: size and alignment, the defined mark that decides between
    // complete and incomplete, and for an enumeration the integer type that promotion and
    // pointee_type return.
    ty->size = size;
    ty->align = align;
    ty->u.sym->defined = 1;
    if (ty->op == ENUM)
        ty->type = inttype;
    return ty;
}

// Installs a typedef in a block scope of its own, which the caller leaves
// with exit_scope, so that no typedef outlives its test.
Symbol *block_typedef(const char *name, Type *ty) {
    // The scope must be entered before installing, because level is read at that moment. The
    // typedef then disappears with the caller's exit_scope.
    enter_scope();
    Symbol *p = install_symbol(intern_c_string(name), &identifiers_table, level, ARENA_FUNC);
    p->sclass = TYPEDEF;
    p->type = ty;
    return p;
}

}  // namespace

// ---------------------------------------------------------------- basic types

struct BasicRow {
    // The address of the global variable. The type is fetched through it in the loop, where a null
    // is caught by an assertion naming the row.
    Type **global;
    int op;
    const char *name;
    int size;
    int align;
    // The expected addressed mark equals bit 0 of the third number in the type's metric, so a
    // metric ending in 2 would give 0 and one ending in 3 would give 1.
    int addressed;
    long long min;  // integer ranges; unused for FLOAT and VOID
    long long max;
};

TEST(BasicTypes, NullRecord) {
    use_null_types();
    // The limits are written as signed 64-bit numbers. For the unsigned 64-bit types the maximum
    // is given as -1, which converts to 2^64 - 1 in the comparison below.
    const BasicRow rows[] = {
        {&chartype, INT, "char", 1, 1, 0, -128, 127},
        {&doubletype, FLOAT, "double", 8, 8, 1, 0, 0},
        {&floattype, FLOAT, "float", 4, 4, 1, 0, 0},
        {&inttype, INT, "int", 4, 4, 0, -2147483648LL, 2147483647},
        {&longdoubletype, FLOAT, "long double", 16, 16, 1, 0, 0},
        {&longtype, INT, "long int", 8, 8, 1, LLONG_MIN, LLONG_MAX},
        {&longlongtype, INT, "long long int", 8, 8, 1, LLONG_MIN, LLONG_MAX},
        {&shorttype, INT, "short", 2, 2, 0, -32768, 32767},
        {&signedchartype, INT, "signed char", 1, 1, 0, -128, 127},
        {&unsignedchartype, UNSIGNED, "unsigned char", 1, 1, 0, 0, 255},
        {&unsignedlongtype, UNSIGNED, "unsigned long", 8, 8, 1, 0, -1},  // all 64 bits
        {&unsignedshorttype, UNSIGNED, "unsigned short", 2, 2, 0, 0, 65535},
        {&unsignedtype, UNSIGNED, "unsigned int", 4, 4, 0, 0, 4294967295LL},
        {&unsignedlonglongtype, UNSIGNED, "unsigned long long", 8, 8, 1, 0, -1},
        {&voidtype, VOID, "void", 0, 0, 0, 0, 0},
    };
    for (const BasicRow &r : rows) {
        SCOPED_TRACE(r.name);
        Type *ty = *r.global;
        ASSERT_NE(ty, nullptr);
        EXPECT_EQ(ty->op, r.op);
        EXPECT_EQ(ty->type, nullptr);
        EXPECT_EQ(ty->size, r.size);
        EXPECT_EQ(ty->align, r.align);
        Symbol *p = ty->u.sym;
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(p->name, r.name);
        EXPECT_EQ(p->name, intern_c_string(r.name));
        EXPECT_EQ(p->type, ty);
        EXPECT_EQ(p->scope, GLOBAL);
        EXPECT_EQ(p->sclass, 0);
        EXPECT_EQ((int)p->addressed, r.addressed);
        // The symbol must be reachable under its name in the types table, and it must be the same
        // object that the type points to.
        EXPECT_EQ(lookup_symbol(p->name, types_table), p);
        // ival and uval are members of one union, so the operator of the type decides which of
        // them may be compared. Floating types are checked after the loop through dval.
        if (r.op == INT) {
            EXPECT_EQ(p->u.range.min.ival, r.min);
            EXPECT_EQ(p->u.range.max.ival, r.max);
        } else if (r.op == UNSIGNED) {
            EXPECT_EQ(p->u.range.min.uval, (unsigned)r.min);
            EXPECT_EQ(p->u.range.max.uval, (unsigned long long)r.max);
        }
        // A limit of a type of up to 4 bytes is its 32-bit value extended
        // (the comparisons above take all 64 bits): a signed one
        // sign-extended, an unsigned one with zero upper bytes.
        if (r.op == UNSIGNED && r.size <= 4) {
            EXPECT_TRUE(upper_bytes_zero(p->u.range.min));
            EXPECT_TRUE(upper_bytes_zero(p->u.range.max));
        }
    }
    // The limits of float are stored widened to double. Long double, although 16 bytes here, has
    // the same limits as double.
    EXPECT_EQ(floattype->u.sym->u.range.max.dval, 3.4028234663852886e+38);
    EXPECT_EQ(floattype->u.sym->u.range.min.dval, -3.4028234663852886e+38);
    EXPECT_EQ(doubletype->u.sym->u.range.max.dval, 1.7976931348623157e+308);
    EXPECT_EQ(longdoubletype->u.sym->u.range.min.dval, -1.7976931348623157e+308);
}

TEST(BasicTypes, PointerSymbolAndDerivedTypes) {
    use_null_types();
    ASSERT_NE(pointer_symbol, nullptr);
    // All the pointer types checked here share this one symbol. It has no type of its own, and its
    // maximum is that of a 4-byte unsigned number, 2^32 - 1, following the pointer size of the
    // null record.
    EXPECT_STREQ(pointer_symbol->name, "T*");
    EXPECT_EQ(lookup_symbol(intern_c_string("T*"), types_table), pointer_symbol);
    EXPECT_EQ(pointer_symbol->type, nullptr);
    EXPECT_EQ(pointer_symbol->addressed, 0u);
    EXPECT_EQ(pointer_symbol->u.range.min.uval, 0u);
    EXPECT_EQ(pointer_symbol->u.range.max.uval, 0xffffffffu);

    EXPECT_EQ(voidptrtype->op, POINTER);
    EXPECT_EQ(voidptrtype->type, voidtype);
    EXPECT_EQ(voidptrtype->size, 4);
    EXPECT_EQ(voidptrtype->align, 4);
    EXPECT_EQ(voidptrtype->u.sym, pointer_symbol);
    // Pointer types are shared, so the global can be compared by address with a newly requested
    // pointer to char.
    EXPECT_EQ(charptrtype, pointer_type(chartype));
    ASSERT_EQ(funcptrtype->op, POINTER);
    Type *f = funcptrtype->type;
    EXPECT_EQ(f->op, FUNCTION);
    EXPECT_EQ(f->type, voidtype);
    EXPECT_EQ(f->u.fn.prototype, nullptr);
    EXPECT_EQ(f->u.fn.oldstyle, 1u);
    // Unsigned short is too small; unsigned int is the first that fits.
    EXPECT_EQ(unsignedptrtype, unsignedtype);
    EXPECT_EQ(signedptrtype, inttype);
    EXPECT_EQ(widechar, unsignedshorttype);
}

// The types exist already, so the call must return before it looks at the options. Otherwise
// nullIR, which the other tests share, would get a 2-byte int and its size would no longer be 4.
TEST(BasicTypes, SecondInitializationChangesNothing) {
    use_null_types();
    Type *before = inttype;
    char opt[] = "-intmetric=2,2,0";
    char *argv[] = {program_name, opt, nullptr};
    initialize_types(2, argv);
    EXPECT_EQ(inttype, before);
    EXPECT_EQ(nullIR.intmetric.size, 4);
}

// With no record selected the call must do nothing, and in particular must not count as the one
// initialization. The later call with a record and a 2-byte int still has to take effect.
TEST(BasicTypes, WithoutRecordNothingHappensUntilOneIsSelected) {
    IN_FRESH_PROCESS({
        IR = nullptr;
        char *argv[] = {program_name, nullptr};
        initialize_types(1, argv);
        CHILD_CHECK(inttype == nullptr);
        init_with({"-intmetric=2,2,0"});
        CHILD_CHECK(inttype != nullptr && inttype->size == 2);
    });
}

TEST(TypeOptions, IntMetricRewritesRecordAndRange) {
    IN_FRESH_PROCESS({
        init_with({"-intmetric=2,2,0"});
        CHILD_CHECK(test_record.intmetric.size == 2 && test_record.intmetric.align == 2);
        CHILD_CHECK(inttype->size == 2 && unsignedtype->size == 2);
        CHILD_CHECK(inttype->u.sym->u.range.min.ival == -32768);
        CHILD_CHECK(inttype->u.sym->u.range.max.ival == 32767);
        CHILD_CHECK(unsignedtype->u.sym->u.range.max.uval == 65535);
        // No integer type has the pointer's 4 bytes any more.
        CHILD_CHECK(unsignedptrtype->op == UNSIGNED && unsignedptrtype->size == 4 &&
                    unsignedptrtype->align == 4 && unsignedptrtype->u.sym == pointer_symbol);
        CHILD_CHECK(signedptrtype->op == INT && signedptrtype->size == 4 &&
                    signedptrtype->u.sym == pointer_symbol);
        CHILD_CHECK(unsignedptrtype != unsignedshorttype && unsignedptrtype != unsignedlongtype);
        // The sizes of the suffix codes follow.
        CHILD_CHECK(type_suffix_code(inttype) == (2 << 10) + I);
        CHILD_CHECK(type_suffix_code(tagged(ENUM, "e")) == (2 << 10) + I);
        // Three-byte integers get a 24-bit range.
    });
}

// The limits are computed from the size and not picked from a list of usual sizes. Three bytes are
// 24 bits: the signed range is -2^23 to 2^23 - 1, or -8388608 to 8388607, and the unsigned maximum
// is 2^24 - 1, or 16777215. Alignment 1 is used because 3 is not a multiple of 2 or 4.
TEST(TypeOptions, ThreeByteIntRange) {
    IN_FRESH_PROCESS({
        init_with({"-intmetric=3,1,0"});
        CHILD_CHECK(inttype->u.sym->u.range.min.ival == -8388608);
        CHILD_CHECK(inttype->u.sym->u.range.max.ival == 8388607);
        CHILD_CHECK(unsignedtype->u.sym->u.range.max.uval == 16777215u);
    });
}

// An integer type stands for a pointer only if both size and alignment agree. Pointers are 2 bytes
// aligned to 1, short is 2 aligned to 2, and int is 2 aligned to 1, so the search passes short and
// settles on int.
TEST(TypeOptions, PointerSizedIntegersByAlignment) {
    IN_FRESH_PROCESS({
        init_with({"-ptrmetric=2,1,0", "-shortmetric=2,2,0", "-intmetric=2,1,0"});
        CHILD_CHECK(voidptrtype->size == 2 && voidptrtype->align == 1);
        // unsigned short has the size but not the alignment.
        CHILD_CHECK(unsignedptrtype == unsignedtype);
        CHILD_CHECK(signedptrtype == inttype);
        CHILD_CHECK(pointer_symbol->u.range.max.uval == 65535);
        CHILD_CHECK(type_suffix_code(charptrtype) == (2 << 10) + P);
    });
}

// Plain char changes its operator and range but stays a type distinct from unsigned char. When a
// type is sought by suffix and size, plain char is chosen for whichever signedness it has, and the
// explicitly signed or unsigned type serves the other. Promotion still gives int, which can hold
// 255.
TEST(TypeOptions, UnsignedCharFlag) {
    IN_FRESH_PROCESS({
        init_with({"-unsigned_char=1"});
        CHILD_CHECK(test_record.unsigned_char == 1);
        CHILD_CHECK(chartype->op == UNSIGNED);
        CHILD_CHECK(chartype->u.sym->u.range.min.uval == 0);
        CHILD_CHECK(chartype->u.sym->u.range.max.uval == 255);
        CHILD_CHECK(chartype != unsignedchartype);
        CHILD_CHECK(type_for_suffix_size(U, 1) == chartype);
        CHILD_CHECK(type_for_suffix_size(I, 1) == signedchartype);
        CHILD_CHECK(promote_type(chartype) == inttype);
    });
    // Options are applied in order, so the later 0 overrides the 1. Both directions of the suffix
    // lookup swap back with it.
    IN_FRESH_PROCESS({
        init_with({"-unsigned_char=1", "-unsigned_char=0"});
        CHILD_CHECK(chartype->op == INT);
        CHILD_CHECK(type_for_suffix_size(I, 1) == chartype);
        CHILD_CHECK(type_for_suffix_size(U, 1) == unsignedchartype);
    });
}

// Both names in this first case are valid, so the second replaces the first.
TEST(TypeOptions, WideCharLastValidOptionWins) {
    IN_FRESH_PROCESS({
        init_with({"-wchar_t=unsigned_int", "-wchar_t=unsigned_char"});
        CHILD_CHECK(widechar == unsignedchartype);
    });
    // The second option names a type that is not accepted for wide characters. It is skipped and
    // leaves the earlier choice in place, without falling back to the default.
    IN_FRESH_PROCESS({
        init_with({"-wchar_t=unsigned_int", "-wchar_t=long"});
        CHILD_CHECK(widechar == unsignedtype);
    });
    // With no valid option at all the default, unsigned short, remains.
    IN_FRESH_PROCESS({
        init_with({"-wchar_t=long"});
        CHILD_CHECK(widechar == unsignedshorttype);
    });
}

// Keeping the low 8 bits turns 260 into 4 and 258 into 2. Bit 0 of 2 is clear, so int is not
// marked addressed, while the 3 for float has it set. In the short option the third number is +1
// and the letters after it are ignored, so short becomes addressed.
TEST(TypeOptions, ScanningLikeTheLibrary) {
    IN_FRESH_PROCESS({
        // Each number is cut to 8 bits; blanks before a number and text after
        // the third are accepted; memconst is read from bit 0.
        init_with({"-intmetric=260,4,258", "-shortmetric= 2, 2,+1xyz", "-longmetric=8,8",
                   "-doublemetric=8,8,2", "-floatmetric=4,4,3"});
        CHILD_CHECK(test_record.intmetric.size == 4 && test_record.intmetric.memconst == 2);
        CHILD_CHECK(inttype->size == 4 && !inttype->u.sym->addressed);
        CHILD_CHECK(shorttype->size == 2 && shorttype->u.sym->addressed);
        // Only two numbers: the option is ignored, long keeps memconst 1.
        CHILD_CHECK(longtype->u.sym->addressed);
        CHILD_CHECK(!doubletype->u.sym->addressed);
        CHILD_CHECK(floattype->u.sym->addressed);
    });
}

// The range follows the size here too: a float of 8 bytes gets the limits of double. The
// compatibility table further down shows the opposite outcome for an ordinary 4-byte float, where
// an old-style function and one taking float do not match.
TEST(TypeOptions, EqualFloatAndDoubleSizes) {
    IN_FRESH_PROCESS({
        init_with({"-floatmetric=8,8,1"});
        CHILD_CHECK(floattype->u.sym->u.range.max.dval == 1.7976931348623157e+308);
        // A float as large as double is not promoted, and then an old-style
        // declaration agrees with a float parameter.
        CHILD_CHECK(promote_type(floattype) == floattype);
        Type *proto[] = {floattype, nullptr};
        CHILD_CHECK(types_compatible(function_type(inttype, proto, 0),
                                     function_type(inttype, nullptr, 1), 1));
    });
}

// Each case starts a process of its own, because a bad metric ends it with code 1. Patterns with ^
// and $ also demand that the message is the whole output, so no second complaint may follow from
// the same fault. The parentheses of the messages are escaped since the texts are regular
// expressions.
TEST(TypeOptions, InvalidMetricsAreDiagnosed) {
    EXPECT_FRESH_FAILURE(({"-intmetric=3,2,0"}),
                         "^0: invalid option `-intmetric=3,2,0': the size of int \\(3\\) is "
                         "not a multiple of its alignment \\(2\\)\n$");
    EXPECT_FRESH_FAILURE(({"-doublemetric=0,1,1"}),
                         "^0: invalid option `-doublemetric=0,1,1': the size of double \\(0\\) "
                         "is not between 1 and 31\n$");
    // The upper limit for a size is 31, and 32 is the first value refused.
    EXPECT_FRESH_FAILURE(({"-longdoublemetric=32,16,1"}),
                         "the size of long double \\(32\\) is not between 1 and 31\n$");
    EXPECT_FRESH_FAILURE(({"-ptrmetric=6,3,0"}),
                         "^0: invalid option `-ptrmetric=6,3,0': the alignment of pointer "
                         "\\(3\\) is not a power of two\n$");
    EXPECT_FRESH_FAILURE(({"-ptrmetric=4,0,0"}), "the alignment of pointer \\(0\\) is not a power");
    // For structures an alignment of 0 is allowed, as a later test shows, but for pointers it is
    // refused just above. An alignment of 6 is refused for both kinds, being no power of two.
    EXPECT_FRESH_FAILURE(({"-structmetric=0,6,0"}),
                         "^0: invalid option `-structmetric=0,6,0': the alignment of struct "
                         "\\(6\\) is not a power of two\n$");
    // Sizes must not shrink from char to short. The message gives the option that was changed and
    // both sizes, although short still has its value from the record.
    EXPECT_FRESH_FAILURE(({"-charmetric=4,4,0"}),
                         "^0: invalid option `-charmetric=4,4,0': char \\(4 bytes\\) is larger "
                         "than short \\(2 bytes\\)\n$");
    EXPECT_FRESH_FAILURE(({"-longlongmetric=4,4,0"}),
                         "^0: invalid option `-longlongmetric=4,4,0': long \\(8 bytes\\) is "
                         "larger than long long \\(4 bytes\\)\n$");
    // A negative number wraps to 8 bits like any other.
    EXPECT_FRESH_FAILURE(({"-intmetric=-4,4,0"}), "the size of int \\(252\\) is not between");
    // Every fault of the run is reported before the exit.
    EXPECT_FRESH_FAILURE(({"-intmetric=3,2,0", "-floatmetric=4,3,0"}),
                         "int \\(3\\).*\n0: invalid option `-floatmetric=4,3,0'");
}

// The edges of the accepted values. A 2-byte char equals short, which is allowed since it is not
// larger, and its range grows to 32767. A size of 31 gives a suffix code of 31 * 1024 + F, below
// 32768, so it still fits a 16-bit signed operator field.
TEST(TypeOptions, ValidUnusualMetricsAreAccepted) {
    IN_FRESH_PROCESS({
        init_with({"-structmetric=0,0,0", "-longdoublemetric=31,1,1", "-charmetric=2,2,0"});
        CHILD_CHECK(longdoubletype->size == 31);
        CHILD_CHECK(chartype->size == 2 && chartype->u.sym->u.range.max.ival == 32767);
        CHILD_CHECK(type_suffix_code(longdoubletype) == (31 << 10) + F);
    });
}

// ------------------------------------------------------- sharing and arrays

TEST(Constructors, SharingRules) {
    use_null_types();
    // Equal requests for pointers return one record, and much of the code relies on this by
    // comparing types by address. Function types and arrays of unknown size are new on each
    // request, so for them address comparison says nothing and types_compatible is needed.
    EXPECT_EQ(pointer_type(inttype), pointer_type(inttype));
    EXPECT_NE(function_type(inttype, nullptr, 1), function_type(inttype, nullptr, 1));
    EXPECT_NE(array_type(inttype, 0, 0), array_type(inttype, 0, 0));
    // The size is the count times the element size, 3 * 4 = 12. An alignment argument of 0 takes
    // over the alignment of the element, here 4.
    Type *a3 = array_type(inttype, 3, 0);
    EXPECT_EQ(a3, array_type(inttype, 3, 0));
    EXPECT_EQ(a3->size, 12);
    EXPECT_EQ(a3->align, 4);
    EXPECT_EQ(a3->u.sym, nullptr);
    // Alignment is part of what identifies a shared record, so the same array with alignment 8 is
    // a different type.
    Type *a3aligned = array_type(inttype, 3, 8);
    EXPECT_NE(a3aligned, a3);
    EXPECT_EQ(a3aligned->align, 8);
    // make_type finds the existing int record when operator, operand, size, alignment and symbol
    // all agree. Later tests use this to find out whether a record is still registered.
    EXPECT_EQ(make_type(INT, nullptr, 4, 4, inttype->u.sym), inttype);
}

TEST(Constructors, ArrayErrors) {
    use_null_types();
    int before = errcnt;
    testing::internal::CaptureStderr();
    // After the error the element type is replaced by int, so the result is the very record of an
    // ordinary int[3] and the caller can go on.
    Type *fa = array_type(function_type(inttype, nullptr, 1), 3, 0);
    EXPECT_EQ(fa, array_type(inttype, 3, 0));
    Type *va = array_type(voidtype, 2, 0);
    EXPECT_EQ(va->size, 0);
    // 600000000 * 4 is 2400000000, above the limit of 2147483647. The size falls back to that of a
    // single element, 4, so no overflowed value gets into the type.
    Type *big = array_type(inttype, 600000000, 0);
    EXPECT_EQ(big->size, 4);
    // The inner array has no size, so two of them have none either. The result keeps size 0 and
    // the error says that a size is missing.
    Type *inc = array_type(array_type(inttype, 0, 0), 2, 0);
    EXPECT_EQ(inc->size, 0);
    std::string err = testing::internal::GetCapturedStderr();
    // One error for each of the four bad arrays. errcnt is shared by the tests of this process, so
    // the difference is compared and not the total.
    EXPECT_EQ(errcnt, before + 4);
    EXPECT_NE(err.find("illegal type `array of int function'\n"), std::string::npos) << err;
    EXPECT_NE(err.find("illegal type `array of void'\n"), std::string::npos) << err;
    EXPECT_NE(err.find("size of `array of int' exceeds 2147483647 bytes\n"), std::string::npos)
        << err;
    EXPECT_NE(err.find("missing array size\n"), std::string::npos) << err;
    // The largest array that fits is accepted.
    before = errcnt;
    EXPECT_EQ(array_type(chartype, 2147483647, 0)->size, 2147483647);
    // 1073741823 * 2 is 2147483646, the largest even size within the limit.
    EXPECT_EQ(array_type(shorttype, 1073741823, 0)->size, 2147483646);
    EXPECT_EQ(errcnt, before);
}

TEST(Constructors, UndefinedElementWarningAtStrictLevelTwo) {
    NEED_TOKEN_NAMES();
    use_null_types();
    token_pos = {};
    Type *s = tagged(STRUCT, "undefined_element");
    testing::internal::CaptureStderr();
    // At the usual strict level the array of an incomplete structure is accepted silently. The
    // same request at level 2 is the one that warns.
    array_type(s, 2, 0);
    strict_level = 2;
    array_type(s, 3, 0);
    // strict_level is a global shared with the following tests, so it goes back to 0 as soon as
    // the calls are done.
    strict_level = 0;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("warning: declaring type array of incomplete struct undefined_element "
                           "defined at 0' is undefined\n"),
                  std::string::npos)
            << err;
    // The first and the last place of the word coincide, so there is just one warning. It must be
    // the one from level 2.
    EXPECT_EQ(err.find("warning"), err.rfind("warning")) << err;
}

TEST(Constructors, FunctionTypes) {
    use_null_types();
    // The arguments after the return type are the parameters, ended by a null. A void entry after
    // at least one parameter stands for the ellipsis, so this is int (char *, ...), and the void
    // stays in the prototype vector.
    Type *f = make_function_type(inttype, charptrtype, voidtype, nullptr);
    EXPECT_EQ(f->op, FUNCTION);
    EXPECT_EQ(f->type, inttype);
    EXPECT_EQ(f->size, 0);
    EXPECT_EQ(f->align, 0);
    EXPECT_EQ(f->u.fn.oldstyle, 0u);
    ASSERT_NE(f->u.fn.prototype, nullptr);
    EXPECT_EQ(f->u.fn.prototype[0], charptrtype);
    EXPECT_EQ(f->u.fn.prototype[1], voidtype);
    EXPECT_EQ(f->u.fn.prototype[2], nullptr);
    EXPECT_EQ(is_variadic(f), 1);
    // An empty parameter list gives a vector whose first entry is null, not a null vector. The
    // first means (void) and the second means that no prototype is known, and the compatibility
    // rules treat the two differently.
    Type *empty = make_function_type(inttype, nullptr);
    ASSERT_NE(empty->u.fn.prototype, nullptr);
    EXPECT_EQ(empty->u.fn.prototype[0], nullptr);
    EXPECT_EQ(is_variadic(empty), 0);
    // (void) as a one-entry prototype is not variadic.
    Type *v[] = {voidtype, nullptr};
    EXPECT_EQ(is_variadic(function_type(inttype, v, 0)), 0);
    EXPECT_EQ(is_variadic(inttype), 0);
    // Any nonzero flag is stored as 1, so callers may compare the field with 1.
    EXPECT_EQ(function_type(inttype, nullptr, 3)->u.fn.oldstyle, 1u);

    int before = errcnt;
    testing::internal::CaptureStderr();
    // A function cannot return an array. The error is counted, but a function type is still
    // returned, so callers need not handle a null.
    Type *bad = function_type(array_type(inttype, 3, 0), nullptr, 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(bad->op, FUNCTION);
    EXPECT_EQ(errcnt, before + 1);
    EXPECT_NE(err.find("illegal return type `array 3 of int'\n"), std::string::npos) << err;
}

TEST(Constructors, QualifiedTypes) {
    use_null_types();
    Type *ci = qualify_type(CONST, inttype);
    // Qualified types are shared like pointers. The record has the qualifier as operator and the
    // plain type as operand, with size and alignment copied from it.
    EXPECT_EQ(ci, qualify_type(CONST, inttype));
    EXPECT_EQ(ci->op, CONST);
    EXPECT_EQ(ci->type, inttype);
    EXPECT_EQ(ci->size, 4);
    EXPECT_EQ(ci->align, 4);
    EXPECT_EQ(ci->u.sym, nullptr);
    // A second qualifier is merged and does not nest: the operator becomes CONST + VOLATILE and
    // the operand is still plain int. Because of this the order of qualification does not matter,
    // and one step always reaches the unqualified type.
    Type *cv = qualify_type(VOLATILE, ci);
    EXPECT_EQ(cv->op, CONST + VOLATILE);
    EXPECT_EQ(cv->type, inttype);
    EXPECT_EQ(cv, qualify_type(CONST, qualify_type(VOLATILE, inttype)));
    // Qualifying an array qualifies its elements.
    Type *a = qualify_type(CONST, array_type(inttype, 3, 0));
    EXPECT_EQ(a->op, ARRAY);
    EXPECT_EQ(a->type, ci);
    EXPECT_EQ(a->size, 12);
    EXPECT_EQ(a, array_type(ci, 3, 0));
    // The qualifier passes through both array levels to the short elements. The size stays 5 * 2 *
    // 2 = 20.
    Type *aa = qualify_type(VOLATILE, array_type(array_type(shorttype, 2, 0), 5, 0));
    EXPECT_EQ(aa->type->type, qualify_type(VOLATILE, shorttype));
    EXPECT_EQ(aa->size, 20);
    // A function is never qualified; the warning does not count as an error.
    Type *f = function_type(inttype, nullptr, 1);
    // errcnt is read before the call to show that a warning leaves it unchanged, unlike the errors
    // in the tests above.
    int before = errcnt;
    testing::internal::CaptureStderr();
    EXPECT_EQ(qualify_type(CONST, f), f);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errcnt, before);
    EXPECT_NE(err.find("warning: qualified function type ignored\n"), std::string::npos) << err;
}

TEST(Constructors, RepeatedQualifier) {
    NEED_TOKEN_NAMES();
    use_null_types();
    Type *ci = qualify_type(CONST, inttype);
    Type *cv = qualify_type(VOLATILE, ci);
    int before = errcnt;
    testing::internal::CaptureStderr();
    // Repeating a qualifier is an error, but the type comes back unchanged. The message spells the
    // type as it would have been, with the repeated word in front of those already there.
    EXPECT_EQ(qualify_type(CONST, ci), ci);
    EXPECT_EQ(qualify_type(VOLATILE, cv), cv);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errcnt, before + 2);
    EXPECT_NE(err.find("illegal type `const const int'\n"), std::string::npos) << err;
    EXPECT_NE(err.find("illegal type `volatile const volatile int'\n"), std::string::npos) << err;
}

// ------------------------------------------------------- tags and members

TEST(Tags, AnonymousTagsAreGeneratedAndDistinct) {
    use_null_types();
    Type *a = tagged(STRUCT, "");
    Type *b = tagged(STRUCT, "");
    EXPECT_NE(a, b);
    EXPECT_EQ(a->op, STRUCT);
    EXPECT_EQ(a->size, 0);
    EXPECT_EQ(a->align, 0);
    EXPECT_EQ(a->u.sym->type, a);
    // A tag that is left out is replaced by a number from a counter. A C identifier cannot begin
    // with a digit, so such a name never collides with one from the source.
    EXPECT_GE(a->u.sym->name[0], '1');
    EXPECT_LE(a->u.sym->name[0], '9');
    // The two tags are made one after the other with no other generated name between them, so
    // their numbers are consecutive.
    EXPECT_EQ(atoi(b->u.sym->name), atoi(a->u.sym->name) + 1);
}

TEST(Tags, CompletionAndRedefinition) {
    use_null_types();
    // The position current at the time of the declaration is saved in the tag's symbol. The
    // redefinition message quotes it later, so file and line must be set before the tag is made.
    token_pos = {intern_c_string("t.c"), 0, 7};
    Type *s = tagged(STRUCT, "tag_redef");
    EXPECT_EQ(s->u.sym->src.line, 7u);
    EXPECT_EQ(s->u.sym->scope, GLOBAL);
    // A second declaration before the members completes the same type.
    EXPECT_EQ(tagged(STRUCT, "tag_redef"), s);
    int before = errcnt;
    testing::internal::CaptureStderr();
    // Marking the symbol as defined is what turns the next declaration of the tag from a
    // completion into a redefinition.
    s->u.sym->defined = 1;
    Type *s2 = tagged(STRUCT, "tag_redef");
    // This one fails for another reason: the tag now names a structure that has no members yet,
    // and a union cannot complete it. As before, the error is followed by a new type, so the
    // caller always gets the kind it asked for.
    Type *u = tagged(UNION, "tag_redef");
    std::string err = testing::internal::GetCapturedStderr();
    token_pos = {};
    EXPECT_NE(u, s);
    EXPECT_EQ(u->op, UNION);
    EXPECT_NE(s2, s);
    EXPECT_EQ(errcnt, before + 2);
    EXPECT_NE(err.find("redefinition of `tag_redef' previously defined at t.c:7\n"),
              std::string::npos)
        << err;
}

TEST(Tags, ScopesAndRemoval) {
    use_null_types();
    // Levels run from GLOBAL to PARAM, LOCAL and deeper with each enter_scope. A tag is installed
    // at the current level, which decides when it disappears.
    enter_scope();  // PARAM
    ASSERT_EQ(level, PARAM);
    Type *q = tagged(STRUCT, "tag_scoped");
    Symbol *qsym = q->u.sym;
    EXPECT_EQ(qsym->scope, PARAM);
    Type *pq = pointer_type(q);
    enter_scope();  // LOCAL: a tag of the parameter list is still this scope's
    EXPECT_EQ(tagged(STRUCT, "tag_scoped"), q);
    enter_scope();  // a nested block makes a new type
    Type *inner = tagged(STRUCT, "tag_scoped");
    EXPECT_NE(inner, q);
    Symbol *isym = inner->u.sym;
    exit_scope();
    // The inner tag's record left the table; a new one is made in its place.
    EXPECT_NE(make_type(STRUCT, nullptr, 0, 0, isym), inner);
    // Asking make_type for the same operator and symbol is a probe: a registered record is
    // returned, and otherwise a new one is made. The outer tag belongs to a scope that is still
    // open, so its record is found.
    EXPECT_EQ(make_type(STRUCT, nullptr, 0, 0, qsym), q);
    exit_scope();
    exit_scope();
    EXPECT_EQ(level, GLOBAL);
    EXPECT_EQ(lookup_symbol(intern_c_string("tag_scoped"), types_table), nullptr);
    // After its scope has been left the outer tag gives a new record too, and its name is gone
    // from the table.
    EXPECT_NE(make_type(STRUCT, nullptr, 0, 0, qsym), q);
    // Types made from a removed tag stay.
    EXPECT_EQ(pointer_type(q), pq);
    // Removing the tags must leave the basic types registered, although they are kept among the
    // same records.
    EXPECT_EQ(make_type(INT, nullptr, 4, 4, inttype->u.sym), inttype);
}

TEST(Tags, MembersInOrder) {
    use_null_types();
    Type *s = tagged(STRUCT, "tag_members");
    const char *x = intern_c_string("x"), *y = intern_c_string("y");
    // Members are appended at the end, so the list has the order of declaration. Offsets and bit
    // widths start at 0, and giving members their place is left to the caller.
    Field *fx = new_struct_field(x, s, inttype);
    Field *fy = new_struct_field(y, s, chartype);
    // A member without a name gets a generated number, like a tag without a name.
    Field *anon = new_struct_field(nullptr, s, inttype);
    EXPECT_EQ(struct_field_list(s), fx);
    EXPECT_EQ(fx->next_field, fy);
    EXPECT_EQ(fy->next_field, anon);
    EXPECT_EQ(anon->next_field, nullptr);
    EXPECT_EQ(fx->type, inttype);
    EXPECT_EQ(fx->offset, 0);
    EXPECT_EQ(fx->bit_width, 0);
    EXPECT_GE(anon->name[0], '1');
    EXPECT_LE(anon->name[0], '9');
    // Names are compared by address, so a member is found only through an interned string.
    EXPECT_EQ(find_field(y, struct_field_list(s)), fy);
    EXPECT_EQ(find_field(intern_c_string("z"), struct_field_list(s)), nullptr);
    // The reference works through a qualified structure type as well. An unknown name gives null,
    // and the caller must check for it.
    EXPECT_EQ(field_reference(y, qualify_type(CONST, s)), fy);
    EXPECT_EQ(field_reference(intern_c_string("z"), s), nullptr);
}

TEST(Tags, DuplicateMemberName) {
    NEED_TOKEN_NAMES();
    use_null_types();
    Type *s = tagged(STRUCT, "tag_dup");
    const char *x = intern_c_string("x");
    new_struct_field(x, s, inttype);
    int before = errcnt;
    testing::internal::CaptureStderr();
    // The duplicate is reported and then added all the same, as the second entry of the list. The
    // structure is described as incomplete because its members are still being declared.
    Field *again = new_struct_field(x, s, chartype);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errcnt, before + 1);
    EXPECT_EQ(struct_field_list(s)->next_field, again);
    EXPECT_NE(err.find("duplicate field name `x' in `incomplete struct tag_dup defined at"),
              std::string::npos)
        << err;
}

TEST(Tags, CrossReferenceTableRecordsUses) {
    use_null_types();
    // The switch is set before the structure is made, so that a table for its members exists when
    // the member is added.
    crossref = 1;
    token_pos = {nullptr, 3, 10};
    Type *s = tagged(STRUCT, "tag_xref");
    const char *m = intern_c_string("m");
    new_struct_field(m, s, inttype);
    Table *ftab = s->u.sym->u.s.ftab;
    ASSERT_NE(ftab, nullptr);
    EXPECT_EQ(ftab->outer, nullptr);
    Symbol *ms = lookup_symbol(m, ftab);
    ASSERT_NE(ms, nullptr);
    EXPECT_EQ(ms->scope, 0);
    EXPECT_EQ(ms->src.line, 10u);
    token_pos = {nullptr, 1, 12};
    EXPECT_NE(field_reference(m, s), nullptr);
    crossref = 0;
    token_pos = {};
    ASSERT_EQ(list_length(ms->use_list), 1);
    EXPECT_EQ(((SourcePos *)ms->use_list->item)->line, 12u);
}

// ------------------------------------------------------------- queries

TEST(Queries, ReturnElementAndPointee) {
    use_null_types();
    Type *e = complete(tagged(ENUM, "query_enum"), 4, 4);
    EXPECT_EQ(function_return_type(function_type(shorttype, nullptr, 1)), shorttype);
    EXPECT_EQ(array_to_pointer(array_type(shorttype, 4, 0)), pointer_type(shorttype));
    EXPECT_EQ(pointee_type(pointer_type(shorttype)), shorttype);
    EXPECT_EQ(pointee_type(qualify_type(CONST, pointer_type(shorttype))), shorttype);
    // The pointee of a pointer to an enumeration is its integer type, so loads through such a
    // pointer are treated as int. The same holds for a const enumeration below, where the
    // qualifier is dropped on the way.
    EXPECT_EQ(pointee_type(pointer_type(e)), inttype);
    Type *ce = qualify_type(CONST, e);
    EXPECT_EQ(pointee_type(pointer_type(ce)), inttype);
    // An enumeration still being declared has no integer type yet.
    Type *open = tagged(ENUM, "query_open_enum");
    EXPECT_EQ(pointee_type(pointer_type(open)), open);

    int before = errcnt;
    testing::internal::CaptureStderr();
    // Each query reports the wrong kind of type and then returns something usable: int as return
    // type, a pointer to the type itself in place of an array's element pointer, and the type
    // itself as pointee. Callers can therefore go on after the error without checking for null.
    EXPECT_EQ(function_return_type(shorttype), inttype);
    EXPECT_EQ(array_to_pointer(shorttype), pointer_type(shorttype));
    EXPECT_EQ(pointee_type(shorttype), shorttype);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errcnt, before + 3);
    EXPECT_NE(err.find("type error: function expected\n"), std::string::npos) << err;
    EXPECT_NE(err.find("type error: array expected\n"), std::string::npos) << err;
    EXPECT_NE(err.find("type error: pointer expected\n"), std::string::npos) << err;
}

TEST(Queries, HasPrototype) {
    use_null_types();
    Type *old = function_type(inttype, nullptr, 1);
    Type *proto = make_function_type(inttype, inttype, nullptr);
    Type *s = tagged(STRUCT, "query_proto");
    // The answer is 0 as soon as an old-style function is found while following operand types:
    // through pointers, arrays, qualifiers and return types. One row has a prototype on the outer
    // function but returns a pointer to an old-style one, and still gives 0. Types with no
    // function in them, and a null type, count as having one.
    struct {
        Type *ty;
        int expected;
    } rows[] = {
        {nullptr, 1},
        {inttype, 1},
        {voidtype, 1},
        {s, 1},
        {old, 0},
        {proto, 1},
        {pointer_type(old), 0},
        {pointer_type(proto), 1},
        {array_type(pointer_type(old), 2, 0), 0},
        {qualify_type(CONST, pointer_type(old)), 0},
        {make_function_type(pointer_type(old), inttype, nullptr), 0},
        {make_function_type(pointer_type(proto), nullptr), 1},
    };
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; i++)
        EXPECT_EQ(has_prototype(rows[i].ty), rows[i].expected) << "row " << i;
}

// ------------------------------------------- compatibility and composites

TEST(Compatibility, Table) {
    use_null_types();
    Type *ci = qualify_type(CONST, inttype);
    Type *pi = pointer_type(inttype), *pci = pointer_type(ci);
    Type *ai = array_type(inttype, 0, 0), *a3 = array_type(inttype, 3, 0);
    Type *a4 = array_type(inttype, 4, 0), *au3 = array_type(unsignedtype, 3, 0);
    Type *old = function_type(inttype, nullptr, 1), *old2 = function_type(inttype, nullptr, 1);
    Type *fchar = make_function_type(inttype, chartype, nullptr);
    Type *fint = make_function_type(inttype, inttype, nullptr);
    Type *fint2 = make_function_type(inttype, inttype, nullptr);
    // A qualifier on the parameter itself is ignored when prototypes are compared, so (int) and
    // (const int) agree. Behind a pointer it does matter, as the row for int * and const int *
    // shows.
    Type *fcint = make_function_type(inttype, ci, nullptr);
    Type *fintint = make_function_type(inttype, inttype, inttype, nullptr);
    Type *fvar = make_function_type(inttype, inttype, voidtype, nullptr);
    // This is (void), a known empty parameter list. It agrees with an old-style function, since
    // there is no parameter that promotion could change.
    Type *fvoid = make_function_type(inttype, nullptr);
    Type *fdouble = make_function_type(inttype, doubletype, nullptr);
    Type *ffloat = make_function_type(inttype, floattype, nullptr);
    Type *fshort = make_function_type(inttype, shorttype, nullptr);
    Type *fptr = make_function_type(inttype, charptrtype, nullptr);
    Type *long_old = function_type(longtype, nullptr, 1);
    Type *e = complete(tagged(ENUM, "compat_enum"), 4, 4);
    Type *fenum = make_function_type(inttype, e, nullptr);
    Type *s1 = tagged(STRUCT, "compat_s1"), *s2 = tagged(STRUCT, "compat_s2");
    struct {
        Type *t1, *t2;
        // With unsized_ok set, int[] matches int[3] at the outermost level. Behind a pointer the
        // two match even with 0, as the row for int (*)[] and int (*)[3] shows.
        int unsized_ok, expected;
        const char *what;
    } rows[] = {
        {inttype, inttype, 0, 1, "same record"},
        {inttype, unsignedtype, 1, 0, "int, unsigned"},
        {inttype, longtype, 1, 0, "int, long"},
        {inttype, ci, 1, 0, "int, const int"},
        {ci, qualify_type(CONST, inttype), 0, 1, "const int twice"},
        {pi, pci, 1, 0, "int *, const int *"},
        {pi, pointer_type(unsignedtype), 1, 0, "int *, unsigned *"},
        {ai, a3, 0, 0, "int[], int[3] sized"},
        {ai, a3, 1, 1, "int[], int[3] unsized"},
        {a3, ai, 1, 1, "int[3], int[]"},
        {pointer_type(ai), pointer_type(a3), 0, 1, "int (*)[], int (*)[3]"},
        {a3, a4, 1, 0, "int[3], int[4]"},
        {a3, au3, 1, 0, "int[3], unsigned[3]"},
        {ai, array_type(inttype, 0, 0), 0, 1, "int[], int[]"},
        {old, old2, 0, 1, "two old-style"},
        {old, fchar, 1, 0, "old-style, (char)"},
        {fchar, old, 1, 0, "(char), old-style"},
        {old, fint, 1, 1, "old-style, (int)"},
        {old, fshort, 1, 0, "old-style, (short)"},
        {old, fvar, 1, 0, "old-style, (int, ...)"},
        {old, fvoid, 1, 1, "old-style, (void)"},
        {old, fdouble, 1, 1, "old-style, (double)"},
        {old, ffloat, 1, 0, "old-style, (float)"},
        {old, fptr, 1, 1, "old-style, (char *)"},
        {old, fenum, 1, 1, "old-style, (enum)"},
        {old, fcint, 1, 1, "old-style, (const int)"},
        {fint, fint2, 0, 1, "(int) twice"},
        {fint, fcint, 0, 1, "(int), (const int)"},
        {fint, fchar, 1, 0, "(int), (char)"},
        {fint, fintint, 1, 0, "(int), (int, int)"},
        {fintint, fint, 1, 0, "(int, int), (int)"},
        {fint, fvar, 1, 0, "(int), (int, ...)"},
        {old, long_old, 1, 0, "different return types"},
        {pointer_type(old), pointer_type(fint), 0, 1, "pointers to functions"},
        {s1, s2, 1, 0, "two structs"},
        {s1, s1, 0, 1, "one struct"},
        {e, inttype, 1, 0, "enum, int"},
    };
    // An old-style function agrees with a prototype that has no ellipsis and whose parameters are
    // left alone by promotion. Char and short become int and float becomes double, so those rows
    // expect 0. Int, double, a pointer and an enumeration held in int expect 1. Several pairs are
    // tried in both orders, since the result must not depend on which type comes first.
    for (const auto &r : rows)
        EXPECT_EQ(types_compatible(r.t1, r.t2, r.unsized_ok), r.expected) << r.what;
}

TEST(Composite, ArraysAndPointers) {
    use_null_types();
    Type *a3 = array_type(inttype, 3, 0);
    Type *ai = array_type(inttype, 0, 0), *ai2 = array_type(inttype, 0, 0);
    EXPECT_EQ(composite_type(inttype, inttype), inttype);
    // The operand with a known size wins, whichever side it is on. Sized arrays are shared, so the
    // result is the very record of int[3].
    EXPECT_EQ(composite_type(ai, a3), a3);
    EXPECT_EQ(composite_type(a3, ai), a3);
    Type *both = composite_type(ai, ai2);
    EXPECT_EQ(both->op, ARRAY);
    EXPECT_EQ(both->size, 0);
    EXPECT_EQ(both->type, inttype);
    EXPECT_EQ(composite_type(pointer_type(ai), pointer_type(a3)), pointer_type(a3));
    // The qualifiers are taken off, the pointers below are composed, and the qualifiers are put
    // back. The next pair checks that both survive when there are two.
    Type *c1 = qualify_type(CONST, pointer_type(ai)), *c2 = qualify_type(CONST, pointer_type(a3));
    EXPECT_EQ(composite_type(c1, c2), qualify_type(CONST, pointer_type(a3)));
    Type *cv1 = qualify_type(CONST, qualify_type(VOLATILE, pointer_type(ai)));
    Type *cv2 = qualify_type(CONST, qualify_type(VOLATILE, pointer_type(a3)));
    EXPECT_EQ(composite_type(cv1, cv2), qualify_type(VOLATILE, qualify_type(CONST, pointer_type(a3))));
    // The alignment of the sized operand is kept.
    Type *a3wide = array_type(inttype, 3, 16);
    EXPECT_EQ(composite_type(ai, a3wide), a3wide);
    // Arrays of arrays compose element by element.
    testing::internal::CaptureStderr();  // an array of int[] is reported
    // The second type is reported because its element has no size, but it is still built and can
    // serve as an operand. Composing goes into the elements and recovers the 3 from the other
    // operand.
    Type *a2_3 = array_type(a3, 2, 0), *a2_i = array_type(ai, 2, 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(composite_type(a2_i, a2_3), a2_3);
    EXPECT_EQ(composite_type(a2_3, a2_i), a2_3);
}

TEST(Composite, Functions) {
    use_null_types();
    // Neither type has a prototype, though old2 was made with the old-style flag 0. They show what
    // the flag of a composite becomes when the operands differ in it.
    Type *old = function_type(inttype, nullptr, 1), *old2 = function_type(inttype, nullptr, 0);
    Type *fint = make_function_type(inttype, inttype, nullptr);
    // The operand that has a prototype supplies both the vector and the old-style flag, here 0
    // from fint. The order of the operands makes no difference to the vector.
    Type *c = composite_type(old, fint);
    EXPECT_EQ(c->op, FUNCTION);
    EXPECT_EQ(c->type, inttype);
    EXPECT_EQ(c->u.fn.prototype, fint->u.fn.prototype);
    EXPECT_EQ(c->u.fn.oldstyle, 0u);
    c = composite_type(fint, old);
    EXPECT_EQ(c->u.fn.prototype, fint->u.fn.prototype);
    // A prototype from an old-style definition keeps that origin.
    Type *oldproto = function_type(inttype, fint->u.fn.prototype, 1);
    EXPECT_EQ(composite_type(old, oldproto)->u.fn.oldstyle, 1u);
    c = composite_type(old, old2);
    EXPECT_EQ(c->u.fn.prototype, nullptr);
    EXPECT_EQ(c->u.fn.oldstyle, 1u);
    EXPECT_NE(c, old);

    Type *ai = array_type(inttype, 0, 0), *a3 = array_type(inttype, 3, 0);
    Type *f1 = make_function_type(pointer_type(ai), qualify_type(CONST, inttype),
                                  pointer_type(ai), nullptr);
    Type *f2 = make_function_type(pointer_type(a3), qualify_type(VOLATILE, inttype),
                                  pointer_type(a3), nullptr);
    // composite_type expects compatible operands, so this is asserted before the call. The return
    // types and second parameters differ just in an unknown array size, the first parameters just
    // in qualifiers.
    ASSERT_TRUE(types_compatible(f1, f2, 1));
    c = composite_type(f1, f2);
    EXPECT_EQ(c->type, pointer_type(a3));
    Type **v = c->u.fn.prototype;
    ASSERT_NE(v, nullptr);
    // The composed parameters go into a new vector. Writing them into that of f1 would change a
    // type that others may already hold.
    EXPECT_NE(v, f1->u.fn.prototype);
    // Parameter qualifiers are joined: const int and volatile int give const volatile int. The
    // sized array wins in the second parameter, and the vector ends with null as usual.
    EXPECT_EQ(v[0], qualify_type(CONST, qualify_type(VOLATILE, inttype)));
    EXPECT_EQ(v[1], pointer_type(a3));
    EXPECT_EQ(v[2], nullptr);
    EXPECT_EQ(c->u.fn.oldstyle, 0u);
}

// ---------------------------------------- promotion, counterparts, suffixes

TEST(Promotion, Table) {
    use_null_types();
    // The enumeration has to be completed first, since promotion returns its integer type.
    Type *e = complete(tagged(ENUM, "promo_enum"), 4, 4);
    Type *s = tagged(STRUCT, "promo_struct");
    Type *pi = pointer_type(inttype);
    struct {
        Type *from, *to;
    } rows[] = {
        {chartype, inttype},
        {signedchartype, inttype},
        {unsignedchartype, inttype},
        {shorttype, inttype},
        {unsignedshorttype, inttype},
        {qualify_type(CONST, shorttype), inttype},
        {inttype, inttype},
        {qualify_type(VOLATILE, inttype), inttype},
        {unsignedtype, unsignedtype},
        {longtype, longtype},
        {unsignedlongtype, unsignedlongtype},
        {longlongtype, longlongtype},
        {floattype, doubletype},
        {qualify_type(CONST, floattype), doubletype},
        {doubletype, doubletype},
        {longdoubletype, longdoubletype},
        {e, inttype},
        {pi, pi},
        {qualify_type(CONST, pi), pi},
        {s, s},
        {voidtype, voidtype},
    };
    // Types smaller than int become int, unsigned ones too, because a 4-byte int holds 255 and
    // 65535. Float becomes double. The other types stay as they are but lose a qualifier, as const
    // int * shows. The type in words labels a failing row.
    for (const auto &r : rows)
        EXPECT_EQ(promote_type(r.from), r.to) << words(r.from);
}

TEST(Promotion, SignedCounterpart) {
    use_null_types();
    EXPECT_EQ(signed_counterpart(unsignedtype), inttype);
    EXPECT_EQ(signed_counterpart(unsignedlongtype), longtype);
    // The first signed type of the size: long before long long.
    EXPECT_EQ(signed_counterpart(unsignedlonglongtype), longtype);
    EXPECT_EQ(signed_counterpart(inttype), inttype);
    EXPECT_EQ(signed_counterpart(shorttype), shorttype);
    // With the null record this is unsigned int itself, so its counterpart is plain int.
    EXPECT_EQ(signed_counterpart(unsignedptrtype), inttype);
}

// No integer type has 16 bytes, so pointers get an integer type of their own. A search among the
// ordinary signed types would find nothing for it, and signedptrtype has to be considered as well.
TEST(Promotion, SignedCounterpartOfLonePointerSizedInteger) {
    IN_FRESH_PROCESS({
        init_with({"-ptrmetric=16,16,0"});
        CHILD_CHECK(unsignedptrtype->size == 16 && unsignedptrtype->u.sym == pointer_symbol);
        CHILD_CHECK(signed_counterpart(unsignedptrtype) == signedptrtype);
    });
}

TEST(Suffixes, SuffixCodes) {
    use_null_types();
    Type *e = complete(tagged(ENUM, "suffix_enum"), 4, 4);
    struct {
        Type *ty;
        int code;
    } rows[] = {
        {inttype, 4 * 1024 + I},
        {chartype, 1024 + I},
        {unsignedchartype, 1024 + U},
        {unsignedshorttype, 2 * 1024 + U},
        {longtype, 8 * 1024 + I},
        {floattype, 4 * 1024 + F},
        {doubletype, 8 * 1024 + F},
        {longdoubletype, 16 * 1024 + F},
        {voidtype, V},
        {charptrtype, 4 * 1024 + P},
        {qualify_type(CONST, charptrtype), 4 * 1024 + P},
        {function_type(inttype, nullptr, 1), 4 * 1024 + P},
        {tagged(STRUCT, "suffix_struct"), B},
        {tagged(UNION, "suffix_union"), B},
        {array_type(inttype, 3, 0), B},
        {e, 4 * 1024 + I},
        {qualify_type(CONST, qualify_type(VOLATILE, inttype)), 4 * 1024 + I},
    };
    for (const auto &r : rows)
        EXPECT_EQ(type_suffix_code(r.ty), r.code) << words(r.ty);
}

TEST(Suffixes, TypeForSuffixAndSize) {
    use_null_types();
    // This is the way back from a code to a type. Where two types fit, one is preferred: long over
    // long long for 8 bytes, and plain char over signed char for 1.
    struct {
        int suffix, size;
        Type *ty;
    } rows[] = {
        {F, 4, floattype},
        {F, 8, doubletype},
        {F, 16, longdoubletype},
        {I, 1, chartype},
        {I, 2, shorttype},
        {I, 4, inttype},
        {I, 8, longtype},
        {U, 1, unsignedchartype},
        {U, 2, unsignedshorttype},
        {U, 4, unsignedtype},
        {U, 8, unsignedlongtype},
        {P, 4, voidptrtype},
        {ADDI + (4 << 10), 4, inttype},  // only the low four bits count
        {CNSTP, 4, voidptrtype},
    };
    for (const auto &r : rows)
        EXPECT_EQ(type_for_suffix_size(r.suffix, r.size), r.ty) << r.suffix << " " << r.size;
}

// Reaching the end of the search is a programming error and stops the process, so callers must
// pass a pair that exists. No type has 3 bytes under the null record, and blocks cannot be found
// by size at all. gtest runs suites whose names end in DeathTest before the others.
TEST(SuffixesDeathTest, NoTypeForSuffixOrSize) {
    use_null_types();
    EXPECT_DEATH(type_for_suffix_size(I, 3), "");
    EXPECT_DEATH(type_for_suffix_size(B, 4), "");
}

// ----------------------------------------------------------- type in words

TEST(TypeWords, WithoutTokenNames) {
    use_null_types();
    // Built from the inside out: three arrays of four ints. Neighbouring array sizes are joined
    // with the outermost first, giving 3,4. An array of unknown size is not joined and gets its
    // own words.
    Type *a3_4 = array_type(array_type(inttype, 4, 0), 3, 0);
    Type *variadic = make_function_type(inttype, charptrtype, voidtype, nullptr);
    struct {
        Type *ty;
        const char *text;
    } rows[] = {
        {inttype, "int"},
        {unsignedshorttype, "unsigned short"},
        {longtype, "long int"},
        {longlongtype, "long long int"},
        {unsignedlonglongtype, "unsigned long long"},
        {charptrtype, "pointer to char"},
        {pointer_type(pointer_type(voidtype)), "pointer to pointer to void"},
        {a3_4, "array 3,4 of int"},
        {array_type(array_type(array_type(chartype, 2, 0), 4, 0), 3, 0), "array 3,4,2 of char"},
        {array_type(inttype, 0, 0), "incomplete array of int"},
        {array_type(array_type(inttype, 3, 0), 0, 0), "incomplete array of array 3 of int"},
        {pointer_type(variadic), "pointer to int function(pointer to char,...)"},
        {function_type(inttype, nullptr, 1), "int function"},
        {make_function_type(inttype, nullptr), "int function(void)"},
        {make_function_type(voidtype, inttype, doubletype, nullptr),
         "void function(int,double)"},
        {funcptrtype, "pointer to void function"},
        {function_type(nullptr, nullptr, 1), "void function"},
    };
    // The rows also separate the three function forms: nothing after the word for an old-style
    // function, (void) for an empty prototype and an ellipsis for a variadic one. A missing return
    // type reads as void.
    for (const auto &r : rows)
        EXPECT_EQ(words(r.ty), r.text);
    EXPECT_EQ(stream_text("`%t'", a3_4), "`array 3,4 of int'");
}

TEST(TypeWords, QualifiersAndTags) {
    NEED_TOKEN_NAMES();
    use_null_types();
    token_pos = {intern_c_string("f.c"), 0, 2};
    Type *s = tagged(STRUCT, "words_s");
    token_pos = {intern_c_string("f.c"), 0, 5};
    Type *anon = tagged(STRUCT, "");
    Type *anon_union = complete(tagged(UNION, ""), 4, 4);
    Type *color = complete(tagged(ENUM, "words_color"), 4, 4);
    token_pos = {};
    EXPECT_EQ(words(qualify_type(CONST, chartype)), "const char");
    EXPECT_EQ(words(pointer_type(qualify_type(CONST, chartype))), "pointer to const char");
    EXPECT_EQ(words(qualify_type(CONST, qualify_type(VOLATILE, inttype))), "const volatile int");
    EXPECT_EQ(words(qualify_type(VOLATILE, charptrtype)), "volatile pointer to char");
    // The position is added when the structure is incomplete or has no tag. Generated tag numbers
    // are never shown, since they would mean nothing to the user. A complete type with a tag is
    // given by keyword and tag alone.
    EXPECT_EQ(words(s), "incomplete struct words_s defined at f.c:2");
    EXPECT_EQ(words(anon), "incomplete struct defined at f.c:5");
    EXPECT_EQ(words(anon_union), "union defined at f.c:5");
    EXPECT_EQ(words(color), "enum words_color");
    complete(s, 8, 4);
    EXPECT_EQ(words(s), "struct words_s");
    EXPECT_EQ(words(array_type(s, 2, 0)), "array 2 of struct words_s");
    // A typedef for the unnamed union is used in place of its position, directly and behind a
    // pointer. Once its scope is left the position is shown again, so the name is looked up at
    // printing time and not stored in the type.
    block_typedef("T", anon_union);
    EXPECT_EQ(words(anon_union), "T");
    EXPECT_EQ(words(pointer_type(anon_union)), "pointer to T");
    exit_scope();
    EXPECT_EQ(words(anon_union), "union defined at f.c:5");
}

// Types nested far deeper than a recursion along the chain could follow in
// a small stack: the words, the compatibility test and the composite walk
// the chain without recursing.  The checks run in a child whose stack may
// not grow beyond 512 KB.
TEST(DeepTypes, WordsCompatibilityAndCompositeInASmallStack) {
    use_null_types();
    EXPECT_EXIT(([] {
                    struct rlimit small;
                    // Just the soft limit is lowered, and this happens in the child, so the test
                    // process keeps its own stack.
                    getrlimit(RLIMIT_STACK, &small);
                    small.rlim_cur = 512 * 1024;
                    setrlimit(RLIMIT_STACK, &small);
                    // 512 KB spread over 30000 levels leaves about 17 bytes for each, too little
                    // for a stack frame per level. The function chains have two types per level,
                    // 20000 in all, or about 26 bytes each.
                    const int n = 30000, m = 10000;
                    // The two chains differ only at the very bottom, int[] against int[3], so a
                    // walk that stopped early would miss the difference.
                    Type *pai = array_type(inttype, 0, 0), *pa3 = array_type(inttype, 3, 0);
                    for (int i = 0; i < n; i++) {
                        pai = pointer_type(pai);
                        pa3 = pointer_type(pa3);
                    }
                    // pointer to function returning the chain so far: old-style,
                    // with (void), and with (int) at the innermost level only
                    Type *fold = inttype, *fproto = inttype, *fmixed = inttype;
                    for (int i = 0; i < m; i++) {
                        fold = pointer_type(function_type(fold, nullptr, 1));
                        fproto = pointer_type(make_function_type(fproto, nullptr));
                        fmixed = pointer_type(i == 0 ? make_function_type(fmixed, inttype, nullptr)
                                                     : function_type(fmixed, nullptr, 1));
                    }
                    // The expected texts are put together by hand. Pointers are described before
                    // the base type and functions after it, so the two parts are collected in
                    // separate strings.
                    std::string pointers, functions;
                    for (int i = 0; i < n; i++)
                        pointers += "pointer to ";
                    CHILD_CHECK(words(pa3) == pointers + "array 3 of int");
                    // The phrase for a pointer is 11 characters long, so cutting the string to m *
                    // 11 leaves exactly m copies of it.
                    pointers.resize(m * 11);
                    for (int i = 0; i < m; i++)
                        functions += " function(void)";
                    CHILD_CHECK(words(fproto) == pointers + "int" + functions);

                    // Unknown array sizes are acceptable at the bottom of the chain, and an
                    // old-style function agrees with (void) and with (int). Agreement is not
                    // transitive, though: the two prototypes each match the old-style chain but
                    // not one another.
                    CHILD_CHECK(types_compatible(pai, pa3, 1));
                    CHILD_CHECK(types_compatible(fold, fproto, 1));
                    CHILD_CHECK(types_compatible(fold, fmixed, 1));
                    CHILD_CHECK(!types_compatible(fproto, fmixed, 1));  // (void) against (int)

                    // Pointer types are shared, so getting back the same address proves that all
                    // 30000 levels were rebuilt over int[3].
                    CHILD_CHECK(composite_type(pai, pa3) == pa3);
                    // The composite of the old-style and the (void) chains has an
                    // empty prototype at every level and int at the bottom.
                    int levels = 0;
                    Type *ty = composite_type(fold, fproto);
                    // Steps over one pointer and one function at a time. It stops at the first
                    // level that lacks an empty prototype, so a wrong level shows up both in ty
                    // and in the count.
                    for (; ty->op == POINTER && ty->type->op == FUNCTION &&
                           ty->type->u.fn.prototype != nullptr &&
                           ty->type->u.fn.prototype[0] == nullptr;
                         ty = ty->type->type)
                        levels++;
                    CHILD_CHECK(ty == inttype);
                    CHILD_CHECK(levels == m);
                    child_finish();
                }()),
                testing::ExitedWithCode(0), "");
}

// --------------------------------------------------------- declarator text

TEST(Declarators, WithoutTokenNames) {
    use_null_types();
    // A pointer binds less tightly than the brackets of an array or function, so a declarator adds
    // parentheses around it. An array of three pointers to this function therefore reads int
    // (*v[3])(int).
    Type *fint = make_function_type(inttype, inttype, nullptr);
    Type *variadic = make_function_type(charptrtype, inttype, voidtype, nullptr);
    struct {
        Type *ty;
        const char *name, *text;
    } rows[] = {
        {charptrtype, "p", "char *p"},
        {inttype, "x", "int x"},
        {inttype, "", "int"},
        {pointer_type(inttype), "", "int *"},
        {array_type(pointer_type(fint), 3, 0), "v", "int (*v[3])(int)"},
        {pointer_type(variadic), "f", "char *(*f)(int, ...)"},
        {pointer_type(array_type(inttype, 3, 0)), "", "int (*)[3]"},
        {array_type(array_type(inttype, 4, 0), 3, 0), "m", "int m[3][4]"},
        {array_type(doubletype, 0, 0), "d", "double d[]"},
        {function_type(inttype, nullptr, 1), "f", "int f()"},
        {make_function_type(inttype, nullptr), "g", "int g(void)"},
        {make_function_type(voidtype, pointer_type(fint), doubletype, nullptr), "h",
         "void h(int (*)(int), double)"},
        {pointer_type(pointer_type(unsignedchartype)), "pp", "unsigned char **pp"},
    };
    // Unlike the description in words, this is C source: the name sits inside the declarator, and
    // an empty name gives the abstract form used for parameters.
    for (const auto &r : rows)
        EXPECT_STREQ(declarator_text(r.ty, r.name), r.text);
    // The result is interned, so equal declarations have the same address. A null name is treated
    // like an empty one.
    EXPECT_EQ(declarator_text(inttype, "x"), intern_c_string("int x"));
    EXPECT_STREQ(declarator_text(inttype, nullptr), "int");
}

TEST(Declarators, TypedefNames) {
    use_null_types();
    Type *pi = pointer_type(inttype);
    // The typedef is found by comparing the type, and pointer types are shared, so it applies to
    // any pointer to int while its scope is open. It can also name an inner part, as in intptr *q.
    block_typedef("intptr", pi);
    EXPECT_STREQ(declarator_text(pi, "p"), "intptr p");
    EXPECT_STREQ(declarator_text(pointer_type(pi), "q"), "intptr *q");
    EXPECT_STREQ(declarator_text(pi, ""), "intptr");
    exit_scope();
    // A pointer to a character type keeps its spelling.
    block_typedef("string", charptrtype);
    EXPECT_STREQ(declarator_text(charptrtype, "s"), "char *s");
    exit_scope();
    Type *a = array_type(inttype, 5, 0);
    block_typedef("vec", a);
    EXPECT_STREQ(declarator_text(a, "v"), "vec v");
    exit_scope();
    Type *f = make_function_type(inttype, inttype, nullptr);
    block_typedef("handler", f);
    // The parentheses come from the function type below the pointer and are kept although a
    // typedef name now replaces its parameter list. After the scope is left the same type is
    // spelled out in full.
    EXPECT_STREQ(declarator_text(pointer_type(f), "h"), "handler (*h)");
    exit_scope();
    EXPECT_STREQ(declarator_text(pointer_type(f), "h"), "int (*h)(int)");
}

TEST(Declarators, QualifiersAndTags) {
    NEED_TOKEN_NAMES();
    use_null_types();
    Type *ci = qualify_type(CONST, inttype);
    Type *s = complete(tagged(STRUCT, "decl_s"), 4, 4);
    Type *anon = complete(tagged(STRUCT, ""), 4, 4);
    // A qualifier of the pointed-to type comes in front, while a qualifier of the pointer itself
    // follows the star. The two tests that follow this one and the combined case keep the
    // positions apart.
    EXPECT_STREQ(declarator_text(pointer_type(ci), "p"), "const int *p");
    EXPECT_STREQ(declarator_text(qualify_type(CONST, pointer_type(inttype)), "p"), "int *const p");
    EXPECT_STREQ(declarator_text(ci, "x"), "const int x");
    EXPECT_STREQ(declarator_text(qualify_type(VOLATILE, ci), "x"), "const volatile int x");
    EXPECT_STREQ(declarator_text(qualify_type(CONST, pointer_type(ci)), "p"),
                 "const int *const p");
    EXPECT_STREQ(declarator_text(s, "x"), "struct decl_s x");
    EXPECT_STREQ(declarator_text(pointer_type(s), ""), "struct decl_s *");
    EXPECT_STREQ(declarator_text(make_function_type(voidtype, pointer_type(qualify_type(CONST, s)),
                                                    nullptr),
                                 "f"),
                 "void f(const struct decl_s *)");
    block_typedef("S", s);
    EXPECT_STREQ(declarator_text(pointer_type(s), "p"), "S *p");
    exit_scope();
    block_typedef("SP", pointer_type(s));
    // The whole type is tried before its parts, so a typedef for the pointer is used in full and
    // no star is printed.
    EXPECT_STREQ(declarator_text(pointer_type(s), "p"), "SP p");
    exit_scope();

    int before = errcnt;
    testing::internal::CaptureStderr();
    // A structure without a tag, declared inside a prototype, could not be named by a caller. It
    // is printed with its generated number and a warning is given, but errcnt stays as it was.
    std::string text = declarator_text(make_function_type(voidtype, pointer_type(anon),
                                                          pointer_type(anon), nullptr),
                                       "g");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(text, std::string("void g(struct ") + anon->u.sym->name + " *, struct " +
                        anon->u.sym->name + " *)");
    EXPECT_EQ(errcnt, before);
    // Once per meeting.
    size_t first = err.find("warning: unnamed struct in prototype\n");
    // Searching again from one place after the first match finds the second warning, one for each
    // of the two parameters.
    EXPECT_NE(first, std::string::npos) << err;
    EXPECT_NE(err.find("warning: unnamed struct in prototype\n", first + 1), std::string::npos)
        << err;
}

// ------------------------------------------------------- the "-P" listing

namespace {

// The symbol is not entered in any table. The listing functions read just the fields set here, and
// unset ones stay zero as they come from the arena.
Symbol *file_scope_symbol(const char *name, int sclass, Type *ty) {
    Symbol *p = arena_new<Symbol>(ARENA_PERM);
    p->name = intern_c_string(name);
    p->scope = GLOBAL;
    p->sclass = sclass;
    p->type = ty;
    return p;
}

}  // namespace

TEST(Listing, DeclarationsWithoutStorageClassWords) {
    use_null_types();
    // The listing goes to stderr, so the capture collects the output of the calls below and the
    // whole text is compared at the end. This also proves that the typedef and the enumeration
    // constant print nothing.
    testing::internal::CaptureStderr();
    print_declaration(file_scope_symbol("x", AUTO, inttype), inttype);
    print_declaration(file_scope_symbol("T", TYPEDEF, inttype), inttype);
    print_declaration(file_scope_symbol("RED", ENUM, inttype), inttype);
    Type *fc = make_function_type(inttype, inttype, nullptr);
    Symbol *c = file_scope_symbol("c", AUTO, inttype);
    // The parameter symbols end with a null, like a prototype vector.
    Symbol *callee[] = {c, nullptr};
    // An old-style definition is listed with the promoted types it has by now.
    print_prototype(file_scope_symbol("f", AUTO, fc), callee);
    // An empty list of parameter symbols for an old-style function is listed as (void), since the
    // definition shows that it takes none.
    Symbol *none[] = {nullptr};
    print_prototype(file_scope_symbol("g", AUTO, function_type(inttype, nullptr, 1)), none);
    print_prototype(file_scope_symbol("h", AUTO, function_type(doubletype, nullptr, 1)), callee);
    Symbol *cp = file_scope_symbol("cp", AUTO, charptrtype);
    Symbol *callee2[] = {c, cp, nullptr};
    // Without a prototype the parameter types are taken from the symbols, in order, and written
    // without their names.
    print_prototype(file_scope_symbol("k", AUTO, function_type(voidtype, nullptr, 1)), callee2);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "int x;\n"
              "int f(int);\n"
              "int g(void);\n"
              "double h(int);\n"
              "void k(int, char *);\n");
}

TEST(Listing, StorageClassWords) {
    // The words static and extern come from the token names, so this test waits for them. The test
    // above uses AUTO, which prints no word, and can run without them.
    NEED_TOKEN_NAMES();
    use_null_types();
    testing::internal::CaptureStderr();
    Type *a10 = array_type(inttype, 10, 0);
    print_declaration(file_scope_symbol("a", STATIC, a10), a10);
    print_declaration(file_scope_symbol("y", EXTERN, inttype), inttype);
    Type *f = make_function_type(charptrtype, inttype, voidtype, nullptr);
    // With a prototype present the parameters come from the type, so no list of parameter symbols
    // is needed here. The void entry at its end is written as an ellipsis.
    print_prototype(file_scope_symbol("s", STATIC, f), nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "static int a[10];\n"
              "extern int y;\n"
              "static char *s(int, ...);\n");
}
