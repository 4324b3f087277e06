// The lexer on texts held in memory: constant typing, escapes, literals,
// tokens, positions and pragmas.
#include "ansic.h"
#include "fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>

#include <string>
#include <vector>

namespace {

using fixture::program_name;

// Each test points the lexer at a text of its own, as if it were the whole
// input: the data ends with the sentinel newline and nothing more is read.
// The symbols a test declares go in a scope of their own, which TearDown
// leaves, so that no later test meets them among the globals; nor does a
// later test inherit the errors counted here.
struct Lex : testing::Test {
    // Holds the bytes that cp, buffer_end and line_start point into, so it must outlive the
    // lexing. A second call of lex in the same test replaces it, and pointers taken into the
    // earlier text, such as the token_text of a floating constant, are then stale.
    std::string text;

    void SetUp() override {
        // An IR that is already set is kept; otherwise the null target is installed before
        // initialize_types runs. The tests that leave the basic types alone count on its sizes,
        // for instance the 8-byte long.
        if (IR == nullptr)
            IR = &nullIR;
        char *argv[] = {program_name, nullptr};
        initialize_types(1, argv);
        errcnt = 0;
        strict_level = 0;
        no_warnings = 0;
        first_file = nullptr;
        // The scope is opened after the types have been set up, so what a test installs at the
        // current level is kept apart from the basic types' symbols.
        enter_scope();
    }

    void TearDown() override { fixture::reset_front_end(); }

    // Prepares the globals that next_token reads. For "x" the buffer is "x\n", buffer_end
    // addresses the newline at index 1, and a read_count of 0 says that nothing follows. The line
    // starts at 1 with no file, which is why the expected diagnostics begin with a bare "1: ".
    void lex(const std::string &s) {
        text = s + "\n";
        cp = (unsigned char *)text.data();
        buffer_end = cp + s.size();
        read_count = 0;
        line_start = cp;
        current_line = 1;
        current_file = nullptr;
    }

    // The first token of s, with the diagnostics it drew.
    int first(const std::string &s, std::string *messages) {
        // One token is read and the rest stays unread, so a caller can look at *cp afterwards to
        // see how far the token reached. The symbol and value are left in tsym and token_value for
        // the caller to check.
        lex(s);
        testing::internal::CaptureStderr();
        int tok = next_token();
        *messages = testing::internal::GetCapturedStderr();
        return tok;
    }

    // Every token of s, and the diagnostics.
    std::vector<int> all(const std::string &s, std::string *messages = nullptr) {
        // END_OF_INPUT ends the loop and is not put in the result. Capturing starts before the
        // first token and ends after the last, since googletest allows one stderr capture at a
        // time. With a null messages the diagnostics are still captured, then dropped.
        lex(s);
        testing::internal::CaptureStderr();
        std::vector<int> toks;
        for (int tok; (tok = next_token()) != END_OF_INPUT;)
            toks.push_back(tok);
        std::string m = testing::internal::GetCapturedStderr();
        if (messages != nullptr)
            *messages = m;
        return toks;
    }
};

struct IntCase {
    const char *text;
    // The address of a global type variable and not the type itself: it is read when the case is
    // checked, so it names whatever type the test has installed there, such as those of
    // SizedTypes.
    Type **type;
    unsigned long long value;  // the 32-bit pattern for a type of up to 4 bytes
    // The exact text expected on stderr; the empty string demands that nothing was reported.
    const char *messages;
};

// Runs each case as an input of its own. The lexing goes through a pointer to a member of the
// fixture, because this is a free function outside the class. The checks are EXPECTs, so one bad
// case does not hide the next, and the caller's clean-up after the call is still reached.
void check_int_cases(Lex *fixture, const std::vector<IntCase> &cases,
                     int (Lex::*first)(const std::string &, std::string *)) {
    for (const IntCase &c : cases) {
        SCOPED_TRACE(c.text);
        std::string messages;
        int tok = (fixture->*first)(c.text, &messages);
        EXPECT_EQ(tok, INT_CONSTANT);
        // A constant has no symbol of its own at this point: tsym points at the single global
        // token_value, which has to be examined before another token is read.
        EXPECT_EQ(tsym, &token_value);
        EXPECT_EQ(token_value.type, *c.type);
        // A constant of up to 4 bytes holds its 32-bit value, sign-extended
        // when signed; a wider one all 64 bits.
        Type *ty = *c.type;
        // The cast through unsigned to int turns the table's pattern into the signed value. For
        // '\377' the table has 0xffffffff, which becomes -1 and is compared with ival; for
        // 0x80000000 typed unsigned int the pattern is compared as it stands with uval.
        if (ty->size > 4)
            EXPECT_EQ(token_value.u.c.value.uval, c.value);
        else if (ty->op == INT)
            EXPECT_EQ(token_value.u.c.value.ival, (long long)(int)(unsigned)c.value);
        else
            EXPECT_EQ(token_value.u.c.value.uval, c.value);
        EXPECT_EQ(messages, c.messages);
        // The whole constant was consumed, suffix and bad characters too.
        EXPECT_EQ(*cp, '\n');
    }
}

// Replaces the integer types by ones of other sizes for one test.  Their
// names go in a table of their own, so that after the test each basic
// type's name still finds the basic type.
class SizedTypes {
    // The order is int, unsigned int, long, unsigned long; the constructor and the destructor must
    // agree on it.
    Type *saved[4];
    Table *saved_table;

public:
    // Both sizes are in bytes and serve as the first two members of the metric. The table is
    // switched before the four new_basic_type calls, since the new names are to land in the new
    // table. The char types and widechar keep their sizes.
    SizedTypes(int intsize, int longsize) {
        saved[0] = inttype, saved[1] = unsignedtype;
        saved[2] = longtype, saved[3] = unsignedlongtype;
        saved_table = types_table;
        types_table = alloc_symbol_table(ARENA_PERM);
        types_table->level = GLOBAL;
        TypeMetric im = {(unsigned char)intsize, (unsigned char)intsize, 0};
        TypeMetric lm = {(unsigned char)longsize, (unsigned char)longsize, 0};
        inttype = new_basic_type(INT, "int", im);
        unsignedtype = new_basic_type(UNSIGNED, "unsigned int", im);
        longtype = new_basic_type(INT, "long int", lm);
        unsignedlongtype = new_basic_type(UNSIGNED, "unsigned long", lm);
    }
    // Restoring in the destructor covers every way out of the test body. The object is local to
    // that body, so the basic types are back before TearDown runs.
    ~SizedTypes() {
        types_table = saved_table;
        inttype = saved[0], unsignedtype = saved[1];
        longtype = saved[2], unsignedlongtype = saved[3];
    }
};

// Shared by the tests whose long has 4 bytes. 4294967296 is 2 to the 32nd, one more than the
// largest 32-bit value, so it is the smallest constant that overflows there.
const char *const OVERFLOW_4294967296 = "1: warning: overflow in constant `4294967296'\n";

// With 32-bit int and long, as on the 32-bit targets, 2147483648 needs
// unsigned long.
TEST_F(Lex, IntegerConstantsWithThirtyTwoBitInt) {
    // The object must be declared before the table is checked and stay alive until the test ends,
    // as the cases look the types up through the globals it replaces.
    SizedTypes sizes(4, 4);
    // A decimal constant without suffix passes over unsigned int, so 2147483648 becomes unsigned
    // long, while 0x80000000 may stop at unsigned int. Overflow yields the largest value of the
    // type. Bad digits still count: 0779 is 7*64 + 7*8 + 9 = 513. In 0x1e+1 the sign after the e
    // belongs to the preprocessing number, so the whole text is one bad constant with the value
    // 0x1e.
    check_int_cases(this,
                    {
                        {"0", &inttype, 0, ""},
                        {"7", &inttype, 7, ""},
                        {"999999999", &inttype, 999999999, ""},
                        {"1000000000", &inttype, 1000000000, ""},
                        {"2147483647", &inttype, 0x7fffffff, ""},
                        {"2147483648", &unsignedlongtype, 0x80000000u, ""},
                        {"4294967295", &unsignedlongtype, 0xffffffffu, ""},
                        {"4294967296", &unsignedlongtype, 0xffffffffu, OVERFLOW_4294967296},
                        {"99999999999999999999", &unsignedlongtype, 0xffffffffu,
                         "1: warning: overflow in constant `99999999999999999999'\n"},
                        {"0x7fffffff", &inttype, 0x7fffffff, ""},
                        {"0x80000000", &unsignedtype, 0x80000000u, ""},
                        {"0XFFFFFFFF", &unsignedtype, 0xffffffffu, ""},
                        {"0xABCdef", &inttype, 0xabcdef, ""},
                        {"0x100000000", &unsignedlongtype, 0xffffffffu,
                         "1: warning: overflow in constant `0x100000000'\n"},
                        {"017777777777", &inttype, 0x7fffffff, ""},
                        {"020000000000", &unsignedtype, 0x80000000u, ""},
                        {"037777777777", &unsignedtype, 0xffffffffu, ""},
                        {"040000000000", &unsignedlongtype, 0xffffffffu,
                         "1: warning: overflow in constant `040000000000'\n"},
                        {"1u", &unsignedtype, 1, ""},
                        {"4294967295U", &unsignedtype, 0xffffffffu, ""},
                        {"4294967296u", &unsignedlongtype, 0xffffffffu,
                         "1: warning: overflow in constant `4294967296u'\n"},
                        {"1l", &longtype, 1, ""},
                        {"2147483647L", &longtype, 0x7fffffff, ""},
                        {"2147483648L", &unsignedlongtype, 0x80000000u, ""},
                        {"0x80000000l", &unsignedlongtype, 0x80000000u, ""},
                        {"1ul", &unsignedlongtype, 1, ""},
                        {"1LU", &unsignedlongtype, 1, ""},
                        {"1uL", &unsignedlongtype, 1, ""},
                        {"1Lu", &unsignedlongtype, 1, ""},
                        {"08", &inttype, 8, "1: invalid octal constant `08'\n"},
                        {"0779", &inttype, 7 * 64 + 7 * 8 + 9, "1: invalid octal constant `0779'\n"},
                        {"0x", &inttype, 0, "1: invalid hexadecimal constant `0x'\n"},
                        {"0xg", &inttype, 0,
                         "1: invalid hexadecimal constant `0x'\n"
                         "1: `0xg' is a preprocessing number but an invalid integer constant\n"},
                        {"123abc", &inttype, 123,
                         "1: `123abc' is a preprocessing number but an invalid integer constant\n"},
                        {"0x1e+1", &inttype, 0x1e,
                         "1: `0x1e+1' is a preprocessing number but an invalid integer constant\n"},
                        {"1uu", &unsignedtype, 1,
                         "1: `1uu' is a preprocessing number but an invalid integer constant\n"},
                        {"1lul", &unsignedlongtype, 1,
                         "1: `1lul' is a preprocessing number but an invalid integer constant\n"},
                        {"0x1.5", &inttype, 1,
                         "1: `0x1.5' is a preprocessing number but an invalid integer constant\n"},
                        {"089abc", &inttype, 8 * 8 + 9,
                         "1: `089abc' is a preprocessing number but an invalid integer constant\n"
                         "1: invalid octal constant `089abc'\n"},
                    },
                    &Lex::first);
}

// The null target's long has 8 bytes and holds all 64 bits.
TEST_F(Lex, IntegerConstantsWithSixtyFourBitLong) {
    // 18446744073709551616 is 2 to the 64th, the first value that 64 bits cannot hold.
    const char *const too_big = "1: warning: overflow in constant `18446744073709551616'\n";
    // The limits are met from both sides: 9223372036854775807 still fits long, one more needs
    // unsigned long, and neither draws a warning. Overflow is judged by value and not by the
    // number of digits: 0x0ffffffffffffffff has 17 digits after the prefix, but the first is zero,
    // so it fits.
    check_int_cases(this,
                    {
                        {"2147483647", &inttype, 0x7fffffff, ""},
                        {"2147483648", &longtype, 0x80000000u, ""},
                        {"4294967296", &longtype, 0x100000000ull, ""},
                        {"9223372036854775807", &longtype, 0x7fffffffffffffffull, ""},
                        {"9223372036854775808", &unsignedlongtype, 0x8000000000000000ull, ""},
                        {"18446744073709551615", &unsignedlongtype, ~0ull, ""},
                        {"18446744073709551616", &unsignedlongtype, ~0ull, too_big},
                        {"99999999999999999999", &unsignedlongtype, ~0ull,
                         "1: warning: overflow in constant `99999999999999999999'\n"},
                        {"0x80000000", &unsignedtype, 0x80000000u, ""},
                        {"0x100000000", &longtype, 0x100000000ull, ""},
                        {"0x8000000000000000", &unsignedlongtype, 0x8000000000000000ull, ""},
                        {"0x0ffffffffffffffff", &unsignedlongtype, ~0ull, ""},
                        {"0x10000000000000000", &unsignedlongtype, ~0ull,
                         "1: warning: overflow in constant `0x10000000000000000'\n"},
                        {"01777777777777777777777", &unsignedlongtype, ~0ull, ""},
                        {"02000000000000000000000", &unsignedlongtype, ~0ull,
                         "1: warning: overflow in constant `02000000000000000000000'\n"},
                        {"4294967296u", &unsignedlongtype, 0x100000000ull, ""},
                        {"2147483648L", &longtype, 0x80000000u, ""},
                        {"0x8000000000000000l", &unsignedlongtype, 0x8000000000000000ull, ""},
                        {"9223372036854775808L", &unsignedlongtype, 0x8000000000000000ull, ""},
                    },
                    &Lex::first);
}

// With a 2-byte int and a 4-byte long the decimal and the hexadecimal rule part at 32768: written
// in decimal it skips unsigned int and becomes long, written as 0x8000 it is unsigned int. With a
// u suffix 65535 stays unsigned int and 65536 moves on to unsigned long.
TEST_F(Lex, IntegerConstantsWithSixteenBitInt) {
    SizedTypes sizes(2, 4);
    check_int_cases(this,
                    {
                        {"32767", &inttype, 0x7fff, ""},
                        {"32768", &longtype, 0x8000, ""},
                        {"0x7fff", &inttype, 0x7fff, ""},
                        {"0x8000", &unsignedtype, 0x8000, ""},
                        {"0xffff", &unsignedtype, 0xffff, ""},
                        {"0177777", &unsignedtype, 0xffff, ""},
                        {"0x10000", &longtype, 0x10000, ""},
                        {"65535u", &unsignedtype, 0xffff, ""},
                        {"65536u", &unsignedlongtype, 0x10000, ""},
                        {"32768l", &longtype, 0x8000, ""},
                        {"2147483648", &unsignedlongtype, 0x80000000u, ""},
                        {"0x80000000", &unsignedlongtype, 0x80000000u, ""},
                        {"4294967296", &unsignedlongtype, 0xffffffffu, OVERFLOW_4294967296},
                    },
                    &Lex::first);
}

// A suffix l in lower case starts the search at long; 2147483648 is one too large for a signed
// 4-byte long, so the result is unsigned long.
TEST_F(Lex, IntegerConstantsWithThirtyTwoBitIntAndLong) {
    SizedTypes sizes(4, 4);
    check_int_cases(this,
                    {
                        {"2147483647", &inttype, 0x7fffffff, ""},
                        {"2147483648", &unsignedlongtype, 0x80000000u, ""},
                        {"0x7fffffff", &inttype, 0x7fffffff, ""},
                        {"0x80000000", &unsignedtype, 0x80000000u, ""},
                        {"2147483648l", &unsignedlongtype, 0x80000000u, ""},
                        {"4294967296", &unsignedlongtype, 0xffffffffu, OVERFLOW_4294967296},
                    },
                    &Lex::first);
}

// With a 16-bit long nothing holds 65536: the largest unsigned long and a
// warning.
TEST_F(Lex, IntegerConstantBeyondEveryType) {
    SizedTypes sizes(2, 2);
    // The value given on overflow follows the size of the type: 2 bytes make it 0xffff here, where
    // a 4-byte unsigned long gives 0xffffffff for the same kind of constant.
    check_int_cases(this,
                    {
                        {"65535", &unsignedlongtype, 0xffff, ""},
                        {"65536", &unsignedlongtype, 0xffff,
                         "1: warning: overflow in constant `65536'\n"},
                        {"65536ul", &unsignedlongtype, 0xffff,
                         "1: warning: overflow in constant `65536ul'\n"},
                    },
                    &Lex::first);
}

// Values are compared exactly, without a tolerance, so the lexer has to round a text such as 1E-2
// to the same double as the C++ compiler does for 0.01.
TEST_F(Lex, FloatingConstants) {
    struct Case {
        const char *text;
        Type **type;
        double value;
        const char *messages;
    };
    // A leading zero does not make a constant octal once a point or exponent follows: 08.5 is 8.5.
    // An exponent without digits is reported and the part before it is kept, so 1e gives 1.0. The
    // value of 1e39f stays the double 1e39, although it is beyond float. The messages differ by
    // type: 1e999 is reported twice as double and once as long double, there without its suffix.
    const Case cases[] = {
        {"1.5", &doubletype, 1.5, ""},
        {"1.5f", &floattype, 1.5, ""},
        {"1.5F", &floattype, 1.5, ""},
        {"2.5L", &longdoubletype, 2.5, ""},
        {".25", &doubletype, 0.25, ""},
        {"1.", &doubletype, 1.0, ""},
        {"1e3", &doubletype, 1000.0, ""},
        {"1E-2", &doubletype, 0.01, ""},
        {"25e+1", &doubletype, 250.0, ""},
        {"08.5", &doubletype, 8.5, ""},
        {"0e0", &doubletype, 0.0, ""},
        {"1e999", &doubletype, HUGE_VAL,
         "1: warning: overflow in floating constant `1e999'\n"
         "1: warning: overflow in floating constant `1e999'\n"},
        {"1e39f", &floattype, 1e39, "1: warning: overflow in floating constant `1e39f'\n"},
        {"1e999L", &longdoubletype, HUGE_VAL,
         "1: warning: overflow in floating constant `1e999'\n"},
        {"1e", &doubletype, 1.0, "1: invalid floating constant `1e'\n"},
        {"1e+", &doubletype, 1.0, "1: invalid floating constant `1e+'\n"},
        {"1e+5x", &doubletype, 1e5,
         "1: `1e+5x' is a preprocessing number but an invalid floating constant\n"},
        {"1.2.3", &doubletype, 1.2,
         "1: `1.2.3' is a preprocessing number but an invalid floating constant\n"},
        {"1.5ff", &floattype, 1.5,
         "1: `1.5ff' is a preprocessing number but an invalid floating constant\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        std::string messages;
        EXPECT_EQ(first(c.text, &messages), FLOAT_CONSTANT);
        EXPECT_EQ(tsym, &token_value);
        EXPECT_EQ(token_value.type, *c.type);
        EXPECT_EQ(token_value.u.c.value.dval, c.value);
        EXPECT_EQ(messages, c.messages);
        // The text of a constant is not copied: token_text points at its first character in the
        // input buffer, which for these cases is the start of the test's own text.
        EXPECT_EQ(token_text, text.data());
        EXPECT_EQ(*cp, '\n');
    }
}

TEST_F(Lex, ConstantTextRunsFromTokenTextToCp) {
    lex("x = 12.5e1 ;");
    EXPECT_EQ(next_token(), IDENTIFIER);
    EXPECT_EQ(next_token(), '=');
    EXPECT_EQ(next_token(), FLOAT_CONSTANT);
    // A constant's text has no terminator, so its length is the distance from token_text to cp.
    // This holds until the next token is read, and describe_token relies on it as well.
    EXPECT_EQ(std::string(token_text, (const char *)cp - token_text), "12.5e1");
    EXPECT_EQ(next_token(), ';');
}

TEST_F(Lex, CharacterConstants) {
    // A plain character constant has type int but takes its value through char. With a signed char
    // '\377' is -1 and '\200' is -128, written here as 32-bit patterns, while '\177' stays 127. Of
    // several characters the first one counts and the others are ignored with a warning. A wide
    // constant keeps 0x1234 whole, as no narrowing to char takes place.
    check_int_cases(this,
                    {
                        {"'a'", &inttype, 'a', ""},
                        {"'\\n'", &inttype, 10, ""},
                        {"'\\0'", &inttype, 0, ""},
                        {"'\\''", &inttype, '\'', ""},
                        {"'\"'", &inttype, '"', ""},
                        {"'\\x41'", &inttype, 0x41, ""},
                        {"'\\377'", &inttype, 0xffffffffu, ""},
                        {"'\\200'", &inttype, 0xffffff80u, ""},
                        {"'\\177'", &inttype, 0x7f, ""},
                        {"'ab'", &inttype, 'a',
                         "1: warning: excess characters in multibyte character literal ignored\n"},
                        {"L'a'", &widechar, 'a', ""},
                        {"L'\\x1234'", &widechar, 0x1234, ""},
                        {"L'ab'", &widechar, 'a',
                         "1: warning: excess characters in wide-character literal ignored\n"},
                    },
                    &Lex::first);
}

TEST_F(Lex, CharacterConstantWithUnsignedChar) {
    // The lexer consults chartype to decide on sign extension, so pointing it at unsigned char
    // turns '\377' from -1 into 255. The variable is global and has to be put back at the end of
    // the test.
    Type *saved = chartype;
    chartype = unsignedchartype;
    check_int_cases(this,
                    {
                        {"'\\377'", &inttype, 255, ""},
                        {"'\\200'", &inttype, 128, ""},
                    },
                    &Lex::first);
    chartype = saved;
}

// The bytes of the string token that s begins with, and its size.
struct StringToken {
    int token;
    std::string bytes;
    // Counts the terminating null too, so it is one more than the length of bytes.
    int size;
};

// Reads the current token through tsym, so it must be called right after a narrow string constant
// was lexed. The token member is filled in as STRING_CONSTANT and not checked here; the callers
// compare the result of next_token themselves.
StringToken narrow_string(void) {
    StringToken st = {STRING_CONSTANT, "", tsym->type->size};
    const char *s = (const char *)tsym->u.c.value.pval;
    // The length comes from the array type and not from a search for a null, so embedded nulls
    // survive: "\0a" has size 3 and gives 2 bytes. The empty string has size 1 and gives none.
    st.bytes.assign(s, tsym->type->size - 1);
    return st;
}

TEST_F(Lex, StringLiteralsAndEscapes) {
    struct Case {
        const char *text;
        // A std::string and not a char pointer, because some expected values contain a null byte,
        // which would end a C string early.
        std::string bytes;
        const char *messages;
    };
    // An octal escape takes three digits at most, so \1012 is A followed by 2. An escape too large
    // for a char keeps its low byte: \x100 is 256 and gives 0, \777 is 511 and gives 0xff. For
    // \x12345 the reported 9029 is 0x2345, the leading 1 being lost already, and the low byte 0x45
    // is E. An ill-formed \x gives a null byte. Adjacent literals join across newlines, and a
    // backslash before a line end vanishes together with it.
    const Case cases[] = {
        {"\"abc\"", "abc", ""},
        {"\"\"", "", ""},
        {"\"a\\tb\\n\"", "a\tb\n", ""},
        {"\"\\a\\b\\f\\n\\r\\t\\v\"", "\a\b\f\n\r\t\v", ""},
        {"\"\\\"\\'\\?\\\\\"", "\"'?\\", ""},
        {"\"\\x41\\x4a\"", "AJ", ""},
        {"\"\\101\\1012\"", "AA2", ""},
        {"\"\\0a\"", std::string("\0a", 2), ""},
        {"\"\\x100\"", std::string("\0", 1),
         "1: warning: overflow in escape sequence with resulting value `256'\n"},
        {"\"\\777\"", "\xff", "1: warning: overflow in escape sequence with resulting value `511'\n"},
        {"\"\\x12345\"", "E",
         "1: warning: overflow in hexadecimal escape sequence\n"
         "1: warning: overflow in escape sequence with resulting value `9029'\n"},
        {"\"\\q\"", "q", "1: warning: unrecognized character escape sequence `\\q'\n"},
        {"\"\\\x01\"", "\x01", "1: warning: unrecognized character escape sequence\n"},
        {"\"\\\xe9\"", "\xe9", "1: warning: unrecognized character escape sequence\n"},
        {"\"\\xg\"", std::string("\0", 1),
         "1: ill-formed hexadecimal escape sequence `\\xg'\n"},
        {"\"\\x\"", std::string("\0", 1),
         "1: ill-formed hexadecimal escape sequence `\\x\"'\n"},
        {"\"\\x\x01\"", std::string("\0", 1), "1: ill-formed hexadecimal escape sequence\n"},
        {"\"a\" \"b\"", "ab", ""},
        {"\"a\"\n\n  \"b\" \"c\"", "abc", ""},
        {"\"a\\\nb\"", "ab", ""},
        {"\"a\\\r\nb\"", "ab", ""},
        {"\"abc", "abc", "1: missing \"\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        std::string messages;
        EXPECT_EQ(first(c.text, &messages), STRING_CONSTANT);
        StringToken st = narrow_string();
        EXPECT_EQ(st.bytes, c.bytes);
        EXPECT_EQ(st.size, (int)c.bytes.size() + 1);
        EXPECT_EQ(tsym->type->type, chartype);
        EXPECT_EQ(messages, c.messages);
    }
}

TEST_F(Lex, ContinuationInsideAStringCountsItsLine) {
    // The second line is b" x, and columns count from 0: b, the quote, the blank, then x in column
    // 3. Positions after a continued literal would be wrong if the line number or the line start
    // were not updated inside it.
    lex("\"a\\\nb\" x");
    EXPECT_EQ(next_token(), STRING_CONSTANT);
    EXPECT_EQ(next_token(), IDENTIFIER);
    EXPECT_EQ(token_pos.line, 2u);
    EXPECT_EQ(token_pos.column, 3u);
}

TEST_F(Lex, UnterminatedStringEndsAtTheLineEnd) {
    std::string messages;
    EXPECT_EQ(all("\"abc\nx", &messages),
              (std::vector<int>{STRING_CONSTANT, IDENTIFIER}));
    EXPECT_EQ(messages, "1: missing \"\n");
    EXPECT_EQ(token_pos.line, 2u);
}

TEST_F(Lex, WideStrings) {
    // The hexadecimal escape stops at the closing quote, so the b of the second literal is not
    // taken as another digit of \x1234. Joined, the two hold a, 0x1234, b and a terminating zero:
    // four elements.
    lex("L\"a\\x1234\" L\"b\"");
    EXPECT_EQ(next_token(), STRING_CONSTANT);
    // The ASSERT stops the test before the value is read as an array of unsigned, which would be
    // meaningless for a narrow string.
    ASSERT_EQ(tsym->type->type, widechar);
    EXPECT_EQ(tsym->type->size, 4 * widechar->size);
    const unsigned *w = (const unsigned *)tsym->u.c.value.pval;
    EXPECT_EQ(w[0], (unsigned)'a');
    EXPECT_EQ(w[1], 0x1234u);
    EXPECT_EQ(w[2], (unsigned)'b');
    EXPECT_EQ(w[3], 0u);
    EXPECT_EQ(next_token(), END_OF_INPUT);

    // A wide literal takes a narrow one that follows; a narrow one does not
    // take a wide one.
    lex("L\"a\" \"b\"");
    EXPECT_EQ(next_token(), STRING_CONSTANT);
    EXPECT_EQ(tsym->type->size, 3 * widechar->size);
    EXPECT_EQ(next_token(), END_OF_INPUT);

    lex("\"a\" L\"b\"");
    EXPECT_EQ(next_token(), STRING_CONSTANT);
    EXPECT_EQ(tsym->type->type, chartype);
    // One character and its null: the wide literal that follows was not joined but comes as a
    // token of its own.
    EXPECT_EQ(tsym->type->size, 2);
    EXPECT_EQ(next_token(), STRING_CONSTANT);
    EXPECT_EQ(tsym->type->type, widechar);
    EXPECT_EQ(next_token(), END_OF_INPUT);
}

TEST_F(Lex, LongStringKeepsFourThousandNinetySixCharacters) {
    std::string messages;
    // Of the 5000 characters the first 4096 are kept and the rest dropped with one error; the
    // array has 4097 elements with the null. The literal is still read up to its closing quote.
    EXPECT_EQ(first("\"" + std::string(5000, 'x') + "\"", &messages), STRING_CONSTANT);
    EXPECT_EQ(messages, "1: string literal too long\n");
    EXPECT_EQ(tsym->type->size, 4097);
    EXPECT_EQ(narrow_string().bytes, std::string(4096, 'x'));

    // Joined literals count together.
    strict_level = 2;
    // Neither literal exceeds 509 characters by itself, but the 600 together do. This is a warning
    // and no characters are lost: 600 and the null make 601.
    EXPECT_EQ(first("\"" + std::string(300, 'y') + "\" \"" + std::string(300, 'z') + "\"",
                    &messages),
              STRING_CONSTANT);
    EXPECT_EQ(messages, "1: warning: more than 509 characters in a string literal\n");
    EXPECT_EQ(tsym->type->size, 601);
}

TEST_F(Lex, StrictLiteralWarnings) {
    // The portability warnings appear at level 2 and not at level 1. The length limit is
    // inclusive: 509 characters draw nothing. The last case would break both rules, being over the
    // limit and containing a dollar sign, yet is silent at level 1. SetUp puts the level back to 0
    // for the next test.
    strict_level = 2;
    std::string messages;
    EXPECT_EQ(first(std::string("\"a\x80") + "\"", &messages), STRING_CONSTANT);
    EXPECT_EQ(messages, "1: warning: string literal contains non-portable characters\n");
    EXPECT_EQ(first("'$'", &messages), INT_CONSTANT);
    EXPECT_EQ(messages, "1: warning: character literal contains non-portable characters\n");
    EXPECT_EQ(first("\"" + std::string(509, 'x') + "\"", &messages), STRING_CONSTANT);
    EXPECT_EQ(messages, "");
    strict_level = 1;
    EXPECT_EQ(first("\"" + std::string(510, 'x') + "$\"", &messages), STRING_CONSTANT);
    EXPECT_EQ(messages, "");
}

TEST_F(Lex, OperatorsAndPunctuators) {
    // The longest operator is taken first, so <<= does not appear as one token but -> and ... do.
    // Two dots are not an ellipsis and come out as two tokens, as does +=, since compound
    // assignments are left to whoever reads the tokens.
    EXPECT_EQ(all("! != & && + ++ - -> -- < <= << = == > >= >> | || ... . .. % ( ) * , : ; ? [ ] "
                  "^ { } ~ / +="),
              (std::vector<int>{'!',        NOT_EQUAL,  '&',         AND_AND,  '+',
                                INCREMENT,  '-',        ARROW,       DECREMENT, '<',
                                LESS_EQUAL, SHIFT_LEFT, '=',         EQUAL_EQUAL, '>',
                                GREATER_EQUAL, SHIFT_RIGHT, '|',     OR_OR,    ELLIPSIS,
                                '.',        '.',        '.',         '%',      '(',
                                ')',        '*',        ',',         ':',      ';',
                                '?',        '[',        ']',         '^',      '{',
                                '}',        '~',        '/',         '+',      '='}));
}

TEST_F(Lex, KeywordsAndIdentifiers) {
    std::vector<int> toks =
        all("auto asm break case char const continue default do double else enum extern float "
            "for goto if int long register return short signed sizeof static struct switch "
            "typedef union unsigned void volatile while __typecode __firstarg");
    EXPECT_EQ(toks, (std::vector<int>{AUTO,   ASM,      BREAK,    CASE,     CHAR,    CONST,
                                      CONTINUE, DEFAULT, DO,      DOUBLE,   ELSE,    ENUM,
                                      EXTERN, FLOAT,    FOR,      GOTO,     IF,      INT,
                                      LONG,   REGISTER, RETURN,   SHORT,    SIGNED,  SIZEOF,
                                      STATIC, STRUCT,   SWITCH,   TYPEDEF,  UNION,   UNSIGNED,
                                      VOID,   VOLATILE, WHILE,    TYPECODE, FIRSTARG}));
    // Near misses of keywords: longer and shorter words, another case, a leading or trailing
    // underscore. A lone L must also be an identifier, although an L directly before a quote
    // begins a wide literal.
    for (const char *s : {"__typecodes", "integer", "i", "in", "int2", "_int", "Int", "L",
                          "L2", "auto_", "do_"}) {
        std::string messages;
        EXPECT_EQ(first(s, &messages), IDENTIFIER) << s;
        EXPECT_STREQ(token_text, s);
        // Identifier text is interned, so equal names share one pointer and this compares
        // addresses, whereas the line before compares characters.
        EXPECT_EQ(token_text, intern_c_string(s));
    }
}

// A word with a keyword's first and last characters and length differs
// from it only inside, so it is looked for among the keywords and must still
// be an identifier.
TEST_F(Lex, WordsLikeKeywordsAreIdentifiers) {
    // The keywords do and if are left out: with two letters they have no inner character, and the
    // replacement would hit the last one.
    for (const char *k : {"auto", "asm", "break", "case", "char", "const", "continue",
                          "default", "double", "else", "enum", "extern", "float", "for",
                          "goto", "int", "long", "register", "return", "short", "signed",
                          "sizeof", "static", "struct", "switch", "typedef", "union",
                          "unsigned", "void", "volatile", "while", "__typecode",
                          "__firstarg"}) {
        std::string word = k;
        // The index is inside the word for any length from 3 up: int becomes iZt, auto becomes
        // auZo. No keyword contains a capital Z, so the result cannot be another keyword.
        word[word.size() / 2] = 'Z';
        std::string messages;
        EXPECT_EQ(first(word, &messages), IDENTIFIER) << word;
        EXPECT_EQ(token_text, intern_c_string(word.c_str()));
    }
}

// Each keyword, and each word that differs from one at an inner byte, at the
// end of the input and with more text after it, whose bytes must not count.
TEST_F(Lex, KeywordsAreComparedWholeWhereverTheyStand) {
    // The lengths run from 2 to 8 and then 10, so that a comparison working on several bytes at a
    // time is met with short, full and longer words.
    const struct {
        const char *text;
        int token;
    } keywords[] = {{"do", DO}, {"int", INT}, {"char", CHAR}, {"while", WHILE},
                    {"double", DOUBLE}, {"typedef", TYPEDEF}, {"continue", CONTINUE},
                    {"volatile", VOLATILE}, {"__typecode", TYPECODE}};
    for (const auto &k : keywords)
        for (const char *after : {"", " ", ";", " ;;;;;;;;;;;;;;;;", "(x, y, z)"}) {
            std::string text = std::string(k.text) + after;
            std::string messages;
            EXPECT_EQ(first(text, &messages), k.token) << text;
            // Leaves out the first and the last byte; for do the loop has nothing to try. Writing
            // the bound as i + 1 avoids a subtraction on an unsigned length.
            for (size_t i = 1; i + 1 < strlen(k.text); i++) {
                std::string word = k.text;
                // The new letter differs from the old one in both branches, so the word is sure to
                // change: while gives weile for i = 1, and a letter e becomes f.
                word[i] = word[i] == 'e' ? 'f' : 'e';
                EXPECT_EQ(first(word + after, &messages), IDENTIFIER) << word + after;
                EXPECT_EQ(token_text, intern_c_string(word.c_str()));
            }
        }
}

TEST_F(Lex, BasicTypeKeywordsCarryTheirTypeSymbols) {
    // For the keyword of a basic type tsym is the symbol of that type, so a reader of tokens can
    // get from the token to the type without a lookup. At the end of the input tsym is cleared and
    // not left at the last symbol.
    lex("char double float int void");
    next_token();
    EXPECT_EQ(tsym, chartype->u.sym);
    next_token();
    EXPECT_EQ(tsym, doubletype->u.sym);
    next_token();
    EXPECT_EQ(tsym, floattype->u.sym);
    next_token();
    EXPECT_EQ(tsym, inttype->u.sym);
    next_token();
    EXPECT_EQ(tsym, voidtype->u.sym);
    EXPECT_EQ(next_token(), END_OF_INPUT);
    EXPECT_EQ(tsym, nullptr);
}

TEST_F(Lex, IdentifiersAreLookedUp) {
    // The symbol has to be in identifiers_table before the text is lexed, since the lookup happens
    // as the token is read. It is entered under the interned name, the same pointer the lexer
    // obtains for the word.
    Symbol *p = install_symbol(intern_c_string("lex_test_declared"), &identifiers_table, level,
                               ARENA_PERM);
    lex("lex_test_declared lex_test_undeclared");
    EXPECT_EQ(next_token(), IDENTIFIER);
    EXPECT_EQ(tsym, p);
    // An undeclared name is no error for the lexer: the token is the same and a null tsym tells
    // the difference.
    EXPECT_EQ(next_token(), IDENTIFIER);
    EXPECT_EQ(tsym, nullptr);
}

TEST_F(Lex, IllegalCharactersAreDropped) {
    std::string messages;
    // The null byte is appended separately because it would end a C string literal. It does not
    // end the input for the lexer either: the c after it is still read as the third identifier.
    EXPECT_EQ(all(std::string("a $ @ ` \\ # \x01 \x7f \xff b") + std::string(1, '\0') + "c",
                  &messages),
              (std::vector<int>{IDENTIFIER, IDENTIFIER, IDENTIFIER}));
    // Printable characters are shown as they are, others in octal after a backslash and a 0: 0x7f
    // is 177 octal and appears as \0177, the null byte as \00.
    EXPECT_EQ(messages,
              "1: illegal character `$'\n"
              "1: illegal character `@'\n"
              "1: illegal character ``'\n"
              "1: illegal character `\\'\n"
              "1: illegal character `#'\n"
              "1: illegal character `\\01'\n"
              "1: illegal character `\\0177'\n"
              "1: illegal character `\\0377'\n"
              "1: illegal character `\\00'\n");
}

TEST_F(Lex, CommentsAndPositions) {
    std::string messages;
    lex("a /* one\n two */ b\n\tc /* * / **/d\r\ne\rf\x0b\x0cg /*");
    struct Pos {
        int token;
        unsigned line, column;
    };
    const Pos expected[] = {{IDENTIFIER, 1, 0}, {IDENTIFIER, 2, 8}, {IDENTIFIER, 3, 1},
                            {IDENTIFIER, 3, 13}, {IDENTIFIER, 4, 0}, {IDENTIFIER, 5, 0},
                            {IDENTIFIER, 5, 3}};
    testing::internal::CaptureStderr();
    for (const Pos &e : expected) {
        EXPECT_EQ(next_token(), e.token);
        EXPECT_EQ(token_pos.line, e.line);
        EXPECT_EQ(token_pos.column, e.column);
    }
    EXPECT_EQ(next_token(), END_OF_INPUT);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "5: unclosed comment\n");
}

TEST_F(Lex, PeekLooksPastBlanksAndNewlines) {
    lex("x  \n\r\n \r : y");
    EXPECT_EQ(next_token(), IDENTIFIER);
    EXPECT_EQ(peek_next_char(), ':');
    EXPECT_EQ(current_line, 4u);
    EXPECT_EQ(next_token(), ':');
    EXPECT_EQ(next_token(), IDENTIFIER);
    EXPECT_EQ(peek_next_char(), END_OF_INPUT);
}

TEST_F(Lex, PragmaRefCountsReferences) {
    Symbol *p = install_symbol(intern_c_string("lex_test_referenced"), &identifiers_table,
                               level, ARENA_PERM);
    // The count starts from a known value, because the check below is on the total.
    p->ref = 0;
    lex("a\n#pragma ref lex_test_referenced 12, lex_test_other lex_test_referenced\n"
        "#pragma weak lex_test_referenced\n#  pragma\nb");
    EXPECT_EQ(next_token(), IDENTIFIER);
    EXPECT_EQ(next_token(), IDENTIFIER);
    EXPECT_STREQ(token_text, "b");
    EXPECT_EQ(token_pos.line, 5u);
    EXPECT_EQ(p->ref, 2.0f);
    EXPECT_EQ(list_length(p->use_list), 2);
    EXPECT_EQ(((SourcePos *)p->use_list->item)->line, 2u);
}

// A pragma met while the parser peeks ahead leaves the parser's token alone.
TEST_F(Lex, PragmaDuringPeekKeepsTheCurrentToken) {
    lex("lex_test_peeked\n#pragma ref lex_test_peeked\n:");
    t = next_token();
    const char *name = token_text;
    Symbol *sym = tsym;
    SourcePos pos = token_pos;
    EXPECT_EQ(peek_next_char(), ':');
    EXPECT_EQ(t, IDENTIFIER);
    EXPECT_EQ(token_text, name);
    EXPECT_EQ(tsym, sym);
    EXPECT_EQ(token_pos.line, pos.line);
    EXPECT_EQ(token_pos.column, pos.column);
    EXPECT_EQ(next_token(), ':');
    EXPECT_EQ(token_pos.line, 3u);
}

TEST_F(Lex, LineControlLines) {
    lex("a\n# 10 \"a.c\"\nb\n#line 20\nc\n# 7 \"inc.h\"\nd\n#ident \"x\"\ne");
    // File names are interned, so the positions are compared by pointer.
    const char *a_c = intern_c_string("a.c"), *inc_h = intern_c_string("inc.h");
    struct Pos {
        const char *file;
        unsigned line;
    };
    const Pos expected[] = {{nullptr, 1}, {a_c, 10}, {a_c, 20}, {inc_h, 7}, {inc_h, 9}};
    for (const Pos &e : expected) {
        EXPECT_EQ(next_token(), IDENTIFIER);
        EXPECT_EQ(token_pos.file, e.file);
        EXPECT_EQ(token_pos.line, e.line);
    }
    // The first name met is kept, although inc.h has become the current file since.
    EXPECT_EQ(first_file, a_c);
}

// Leading blanks and tabs before a control line, blank lines and blanks
// that run to the end of the input.
TEST_F(Lex, IndentedControlLinesAndBlankLines) {
    // The line after the control line is 30, the empty one 31, and c is on 32 in column 2, after a
    // tab and a blank.
    lex("a\n  \t# 30 \"b.c\"\n  b\n\n\t c\n\t \n   ");
    const char *b_c = intern_c_string("b.c");
    EXPECT_EQ(next_token(), IDENTIFIER);
    EXPECT_EQ(token_pos.line, 1u);
    EXPECT_EQ(next_token(), IDENTIFIER);
    EXPECT_STREQ(token_text, "b");
    EXPECT_EQ(token_pos.file, b_c);
    EXPECT_EQ(token_pos.line, 30u);
    EXPECT_EQ(token_pos.column, 2u);
    EXPECT_EQ(next_token(), IDENTIFIER);
    EXPECT_STREQ(token_text, "c");
    EXPECT_EQ(token_pos.line, 32u);
    EXPECT_EQ(token_pos.column, 2u);
    EXPECT_EQ(next_token(), END_OF_INPUT);
    // Asking again after the end gives the end again, so a caller may read past it without harm to
    // the result.
    EXPECT_EQ(next_token(), END_OF_INPUT);
}

TEST_F(Lex, TokenTables) {
    EXPECT_STREQ(token_names[FLOAT], "float");
    EXPECT_STREQ(token_names[POINTER], "pointer");
    EXPECT_STREQ(token_names[CONST_VOLATILE], "const volatile");
    EXPECT_STREQ(token_names[FLOAT_CONSTANT], "floating constant");
    EXPECT_STREQ(token_names[OR_OR], "||");
    EXPECT_STREQ(token_names[END_OF_INPUT], "end of input");
    EXPECT_STREQ(token_names['~'], "~");
    // EXPECT_EQ on two char pointers compares addresses, so both entries must be the very same
    // string object, unlike the EXPECT_STREQ lines above.
    EXPECT_EQ(token_names['"'], token_names[FLOAT_CONSTANT]);
    EXPECT_EQ(token_names[0], nullptr);
    EXPECT_EQ(token_names[17], nullptr);
    EXPECT_EQ(token_names['@'], token_names[ELLIPSIS]);
    EXPECT_EQ(token_names[66], nullptr);
    EXPECT_EQ(token_names['\\'], nullptr);
    EXPECT_EQ(token_kinds[SHORT], KIND_TYPE);
    EXPECT_EQ(token_kinds[SIGNED], KIND_TYPE);
    EXPECT_EQ(token_kinds[POINTER], 0);
    EXPECT_EQ(token_kinds[TYPEDEF], KIND_SCLASS);
    EXPECT_EQ(token_kinds[ASM], KIND_STMT);
    EXPECT_EQ(token_kinds[';'], KIND_STMT);
    EXPECT_EQ(token_kinds['{'], KIND_STMT);
    EXPECT_EQ(token_kinds['('], KIND_EXPR);
    EXPECT_EQ(token_kinds[SIZEOF], KIND_EXPR);
    // A token that belongs to no wider kind is its own kind, as the closing parenthesis, the arrow
    // and the end of input are.
    EXPECT_EQ(token_kinds[')'], ')');
    EXPECT_EQ(token_kinds[ARROW], ARROW);
    EXPECT_EQ(token_kinds[END_OF_INPUT], END_OF_INPUT);
    // The classes are bits that combine. The letters a to f need both, while a digit has DIGIT and
    // not HEX, so a test for a hexadecimal digit has to accept either bit.
    EXPECT_EQ(char_class['a'], LETTER | HEX);
    EXPECT_EQ(char_class['g'], LETTER);
    EXPECT_EQ(char_class['_'], LETTER);
    EXPECT_EQ(char_class['7'], DIGIT);
    EXPECT_EQ(char_class['\f'], BLANK);
    EXPECT_EQ(char_class['\n'], NEWLINE);
    // A carriage return has no class, neither blank nor newline, even though it ends a line; the
    // lexer has to treat it by itself.
    EXPECT_EQ(char_class['\r'], 0);
    EXPECT_EQ(char_class['$'], 0);
    EXPECT_EQ(char_class['#'], OTHER);
    EXPECT_EQ(char_class[0x80], 0);
}

}  // namespace

// ------------------------------------------------------------ block boundaries

namespace {

// One line per token: code, position, and what the token carries.  Floating
// constants keep only the last 400 characters of their text: a constant
// gathered across refills has at least that much of its tail before cp.
std::string describe_token(int tok) {
    // A position without a file is written with a dash, since token_pos.file is null until a
    // control line names one.
    char head[200];
    snprintf(head, sizeof head, "%d %s:%u:%u", tok, token_pos.file ? token_pos.file : "-",
             token_pos.line, token_pos.column);
    std::string s = head;
    switch (tok) {
    case IDENTIFIER:
        s += " ";
        s += token_text;
        break;
    case INT_CONSTANT:
        // The operator and size of the type are written along with the value, so a constant that
        // changes its type at a block boundary shows up even if its value is right.
        s += " " + std::to_string(token_value.u.c.value.uval) + " " +
             std::to_string(token_value.type->op) + "/" + std::to_string(token_value.type->size);
        break;
    case FLOAT_CONSTANT: {
        // Must run before the next token is read, because the text ends at cp.
        std::string text(token_text, (const char *)cp - token_text);
        if (text.size() > 400)
            text = text.substr(text.size() - 400);
        s += " " + text + " " + std::to_string(token_value.u.c.value.dval);
        break;
    }
    case STRING_CONSTANT:
        // Narrow strings are compared byte by byte, nulls included; for wide ones the size alone
        // is recorded.
        if (tsym->type->type->size == 1)
            s += " " + std::string((const char *)tsym->u.c.value.pval, tsym->type->size - 1);
        else
            s += " wide " + std::to_string(tsym->type->size);
        break;
    }
    return s;
}

// Lexes input to its end, from memory in one piece or from a file in
// blocks, and returns the tokens and then the diagnostics.
std::vector<std::string> lex_whole(const std::string &input, bool in_blocks) {
    // Declared outside the branch so that the text lives until the last token has been read.
    std::string copy;
    if (in_blocks) {
        // A writable array, because mkstemp puts the actual name into it.
        char path[] = "/tmp/lex_test_XXXXXX";
        int fd = mkstemp(path);
        EXPECT_GE(fd, 0);
        FILE *f = fdopen(fd, "wb");
        fwrite(input.data(), 1, input.size(), f);
        fclose(f);
        // The block reader takes its input from stdin, which is redirected to the file. Closing f
        // first flushes the data. The name can be removed at once, as an open file stays readable
        // until it is closed.
        EXPECT_NE(freopen(path, "rb", stdin), nullptr);
        unlink(path);
        // The state before the first read: no buffer, and a read_count other than 0, which would
        // mean that the input is exhausted. The call of fill_buffer below then brings in the first
        // block.
        cp = buffer_end = line_start = nullptr;
        read_count = -1;
    } else {
        copy = input + "\n";
        cp = line_start = (unsigned char *)copy.data();
        buffer_end = cp + input.size();
        read_count = 0;
    }
    // The count starts at 0 because next_line is called below to enter the first line, whereas
    // Lex::lex sets 1 and makes no such call. The rest is reset so that two runs start alike.
    current_line = 0;
    current_file = nullptr;
    first_file = nullptr;
    errcnt = 0;
    std::vector<std::string> out;
    testing::internal::CaptureStderr();
    if (in_blocks)
        fill_buffer();
    next_line();
    for (int tok; (tok = next_token()) != END_OF_INPUT;)
        out.push_back(describe_token(tok));
    // The diagnostics form one entry and the final line number another, so the vector has at least
    // two elements and differences in either are found by the same comparison as the tokens.
    out.push_back(testing::internal::GetCapturedStderr());
    out.push_back("last line " + std::to_string(current_line));
    return out;
}

std::string many(char c, int n) {
    return std::string(n, c);
}

}  // namespace

// A pragma line of more than 512 bytes, whose tokens draw no refill of
// their own; blanks after it put what follows at any place of a block.
std::string pragma_operators(void) {
    // The 300 operators give 600 bytes. The leading newline puts the # at the start of a line, and
    // no newline is added at the end, so that the callers can go on with text of their own.
    std::string s = "\n#pragma ref lex_test_counted";
    for (int i = 0; i < 300; i++)
        s += " +";
    return s;
}

// Constructs that must read the same whether or not a block boundary falls
// inside them.
std::vector<std::string> boundary_pieces(void) {
    // Pieces with a control line begin with a newline, as they are placed behind other text. Long
    // runs of 5000 characters span more than one boundary, and those of 600 or 700 exceed the 512
    // bytes kept ahead for identifiers and numbers. The malformed ones belong here too, since
    // their diagnostics must agree as well.
    return {
        "int lex_test_counted = 0x1f + 0777 - 08 * 1.5e+10 / .5;",
        "a->b ... <<= >>= != == && || ++ --",
        "x" + many('y', 5000) + "z",
        many('q', 700),
        many('7', 5000),
        "0x" + many('f', 600) + "u",
        "1." + many('0', 700) + "1e-3",
        many('9', 600) + ".5e+5x",
        "123abc 0x1e+1 1e999 1e39f 0x 1..2 1e+5",
        "\"abc\\x41\\101\\q\" \"joined\"\n\n \"across\" L\"w\" L\"x\"",
        "\"" + many('s', 5000) + "\"",
        "\"\\x" + many('0', 600) + "41\"",
        "\"cont\\\ninued\" \"cr\\\r\nlf\"",
        "\"a\"\r\n\"b\" \"c\"\r\n\r\n\"d\"",
        "\"unterminated\n",
        "L\"" + many('w', 40) + "\" L\"x\"",
        "\"" + many('a', 40) + "\"\r\n\"b\"",
        "\"" + many('a', 40) + "\"\r\"b\"",
        "\"" + many('u', 40) + "\r\n",
        [] {
            // Twelve bytes for each round, so 360 between the quotes: a boundary near either end
            // of the literal falls inside or between escapes of different lengths.
            std::string s = "\"";
            for (int i = 0; i < 30; i++)
                s += "\\101\\x4a\\n\\\\";
            return s + "\"";
        }(),
        "\n" + many(' ', 40) + "#" + many('\t', 40) + "line 9 \"" + many('f', 40) + "\"\n",
        "'a' '\\377' L'ab' '\\x4142'",
        "/* comment * with ** stars */ /*/ still */ /**/",
        "/*" + many('c', 5000) + "*/",
        "/* line\n  line\r\n line */",
        "\n# 12 \"file.c\"\n",
        "\n#line 7\n",
        "\n#pragma ref lex_test_counted 1 lex_test_counted\n",
        pragma_operators() + many(' ', 40) + "L\"x\"\n",
        pragma_operators() + many(' ', 40) + "/* comment\n */ x\n",
        "\n   #   ident \"x\"\n",
        "\n# 3 \"" + many('n', 600) + ".h\"\n",
        "\n#  pragma\n#\n# 5\n",
        "line\r\nend\rcr",
        std::string("$ @ \x80 \x01 ") + std::string(1, '\0') + " \\",
        many(' ', 40) + many('\t', 3) + many(' ', 600),
        "\n" + many('\n', 3) + "\r\n\r\n",
    };
}

// Lexes input whole and in blocks and expects the same tokens, positions,
// diagnostics and references.
void expect_same_in_blocks(const std::string &input, Symbol *counted) {
    counted->ref = 0;
    std::vector<std::string> whole = lex_whole(input, false);
    float ref_whole = counted->ref;
    std::vector<std::string> blocks = lex_whole(input, true);
    // The sizes must agree before the loop indexes both vectors. A failed ASSERT returns from this
    // function and not from the test, so a caller that wants to stop asks HasFatalFailure.
    ASSERT_EQ(whole.size(), blocks.size());
    for (size_t i = 0; i < whole.size(); i++)
        ASSERT_EQ(whole[i], blocks[i]) << "token " << i;
    EXPECT_EQ(ref_whole * 2, counted->ref);
}

// Each construct meets the second block boundary at each of its offsets
// (for long ones, near both ends).
TEST_F(Lex, BlockBoundaryInsideEachConstruct) {
    Symbol *p = install_symbol(intern_c_string("lex_test_counted"), &identifiers_table, level,
                               ARENA_PERM);
    int saved_limit = error_limit;
    // Many pieces draw errors on purpose, and the runs must not be cut short by a limit on their
    // number. The loops below are left by break and not by return, so the saved limit is restored
    // after a failure too.
    error_limit = 1 << 30;
    // Identifiers and numbers refill when fewer than 512 bytes are left, so
    // the padding before the construct has none: keywords and punctuators
    // in one, a comment across the first boundary in the other.
    std::string keyword_pad;
    // Grows to at least 8192 bytes, so the substr below can cut a prefix of up to 8191 from it.
    while (keyword_pad.size() < 8192)
        keyword_pad += "int;\n";
    for (const std::string &piece : boundary_pieces()) {
        int len = (int)piece.size();
        // Here k is the number of bytes of the piece that lie before the boundary. It runs past
        // the length so that the boundary also falls just behind the piece.
        for (int k = 0; k <= len + 2; k++) {
            // For a piece of 5002 bytes k goes from 47 straight to 4954. The bound of 100 makes
            // sure that the jump leads forward, and it cannot happen twice.
            if (k == 48 && len > 100)
                k = len - 48;  // the middle of a long construct is all alike
            SCOPED_TRACE(piece.substr(0, 40) + " at " + std::to_string(k));
            // The offset at which the piece begins. With k = 3 it is 8189: 8188 bytes of padding
            // and a blank, then three bytes of the piece up to offset 8192. The word end after the
            // piece shows whether lexing resumed at the right place.
            int at = 8192 - k;
            std::string input = keyword_pad.substr(0, at - 1) + " " + piece + " end\n";
            expect_same_in_blocks(input, p);
            // The break leaves the offsets of this piece. The failure stays recorded for the test,
            // so later pieces stop after one input.
            if (HasFatalFailure())
                break;
            // The text around the dashes takes 12 bytes, 9 before and 3 after, so with at - 12
            // dashes the piece again begins at offset at.
            input = "int a;\n/*" + many('-', at - 12) + "*/\n" + piece + " end\n";
            expect_same_in_blocks(input, p);
            if (HasFatalFailure())
                break;
        }
    }
    error_limit = saved_limit;
}

// All the constructs together, shifted against the block boundaries.
TEST_F(Lex, BlockBoundariesAcrossMixedInput) {
    Symbol *p = install_symbol(intern_c_string("lex_test_counted"), &identifiers_table, level,
                               ARENA_PERM);
    int saved_limit = error_limit;
    error_limit = 1 << 30;
    std::vector<std::string> pieces = boundary_pieces();
    // Stepping by a number prime to the count visits every construct.
    int n = (int)pieces.size(), step = 5;
    // With a common factor the index i * step modulo n would run through part of the pieces and
    // repeat them.
    while (std::gcd(n, step) != 1)
        step++;
    std::string body;
    // Three rounds over the pieces, with the separator changing between newline, blank and \r\n.
    // If n is no multiple of 3, a piece meets a different separator in each round.
    for (int i = 0; i < 3 * n; i++) {
        body += pieces[(i * step) % n];
        body += i % 3 == 0 ? "\n" : i % 3 == 1 ? " " : "\r\n";
    }
    // The blanks in front move the whole body against the boundaries in 29 steps, from 0 to 196.
    for (int shift = 0; shift < 200; shift += 7) {
        SCOPED_TRACE(shift);
        expect_same_in_blocks(many(' ', shift) + body, p);
        EXPECT_GT(p->ref, 0);
    }
    error_limit = saved_limit;
}

// Random runs of fragments, seeded so that every run sees the same inputs.
TEST_F(Lex, BlockBoundariesOnRandomInput) {
    Symbol *p = install_symbol(intern_c_string("lex_test_counted"), &identifiers_table, level,
                               ARENA_PERM);
    int saved_limit = error_limit;
    error_limit = 1 << 30;
    const std::string fragments[] = {
        "int", " ", "\n", "\r\n", "\r", "\t", "x", "L", "'", "\"", "\\", "/*", "*/", "*", "/",
        "#", "\n# 5 \"f.c\"\n", "\n#pragma ref lex_test_counted\n", "\n#pragma", "\n#line",
        "\n#", "0x", "0", "9", "e", "E", "+", "-", ".", "u", "l", "\\x", "\\0",
        std::string(1, '\0'), "\xff", "$", "1e999", "\v", many('a', 600), many('1', 600),
        many(' ', 600), many('\n', 20), many('s', 3000), "lex_test_counted",
    };
    // The C++ standard fixes the sequence of this generator for a given seed, and the remainder is
    // taken directly, so the inputs do not depend on the library.
    std::mt19937 random(12345);
    for (int run = 0; run < 40; run++) {
        std::string input;
        // The last fragment may carry the text beyond 20000 bytes, by less than the 3000 of the
        // longest one.
        while (input.size() < 20000)
            input += fragments[random() % NELEMS(fragments)];
        SCOPED_TRACE(run);
        expect_same_in_blocks(input, p);
    }
    error_limit = saved_limit;
}
