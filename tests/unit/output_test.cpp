// The formatter's directives, written into interned strings and streams.
#include "ansic.h"

#include <gtest/gtest.h>

#include <string>

// Passing a stream and a null buffer to format_core selects the stream path; the text is then read
// back from the start of the temporary file, so rewind must come after the formatting and before
// the first fgetc.
static std::string fmt(const char *f, ...) {
    // format_to_interned_string is variadic; go through a stream here so that
    // the buffer and the stream paths are both exercised.
    FILE *tmp = tmpfile();
    va_list ap;
    va_start(ap, f);
    format_core(tmp, nullptr, f, ap);
    va_end(ap);
    rewind(tmp);
    std::string s;
    // c is an int so that EOF stays distinct from a byte of value 255.
    for (int c; (c = fgetc(tmp)) != EOF;)
        s += (char)c;
    fclose(tmp);
    return s;
}

TEST(Format, Integers) {
    // The smallest int is written as a subtraction because 2147483648 does not fit an int;
    // negating that literal would pass a wider type through the variadic call.
    EXPECT_STREQ(format_to_interned_string("%d", -2147483647 - 1), "-2147483648");
    EXPECT_STREQ(format_to_interned_string("%u", 0x80000000u), "2147483648");
    EXPECT_STREQ(format_to_interned_string("%D|%U", -5, 7u), "-5|7");
    // %X prints lowercase digits just as %x does, so 255 gives ff for both.
    EXPECT_STREQ(format_to_interned_string("%x %X %o", 255, 255, 8), "ff ff 10");
    EXPECT_EQ(fmt("%d,%u", -1, 4294967295u), "-1,4294967295");
}

TEST(Format, Pointers) {
    EXPECT_STREQ(format_to_interned_string("%p", (void *)nullptr), "0");
    // A pointer that is not null gets a 0x prefix, while null prints as a bare 0.
    EXPECT_STREQ(format_to_interned_string("%p", (void *)0xABCDEF), "0xabcdef");
}

TEST(Format, CharactersAndStrings) {
    EXPECT_STREQ(format_to_interned_string("[%c%s]", 'x', "yz"), "[xyz]");
    // %S takes two arguments, the text and then an int count: 3 of "abcdef" gives "abc".
    EXPECT_STREQ(format_to_interned_string("%S|", "abcdef", 3), "abc|");
    // A null text or a count that is not positive prints nothing, and both
    // arguments are still consumed.
    EXPECT_STREQ(format_to_interned_string("%S%d", (const char *)nullptr, 5, 9), "9");
    EXPECT_STREQ(format_to_interned_string("%S%d", "abc", 0, 9), "9");
}

TEST(Format, Indentation) {
    EXPECT_STREQ(format_to_interned_string("<%I>", 3), "<   >");
    EXPECT_STREQ(format_to_interned_string("<%I%I>", 0, -2), "<>");
}

TEST(Format, Floating) {
    EXPECT_STREQ(format_to_interned_string("%g", 1.5), "1.5");
    EXPECT_STREQ(format_to_interned_string("%e", 1.5), "1.500000e+00");
    EXPECT_STREQ(format_to_interned_string("%f", 0.25), "0.250000");
    // The largest double in %f form is written whole.
    std::string big = format_to_interned_string("%f", 1.7976931348623157e308);
    // 309 digits before the point, the point itself and 6 decimals make 316.
    EXPECT_EQ(big.size(), 316u);
    EXPECT_EQ(big.substr(0, 5), "17976");
}

TEST(Format, Positions) {
    SourcePos nofile = {nullptr, 3, 7};
    SourcePos empty = {"", 3, 7};
    SourcePos file = {intern_c_string("a.c"), 3, 7};
    // %w takes the address of a position and prints its last member, 7; the 3 never appears. A
    // null and an empty file name both drop the "name:" prefix.
    EXPECT_STREQ(format_to_interned_string("%w", &nofile), "7");
    EXPECT_STREQ(format_to_interned_string("%w", &empty), "7");
    EXPECT_STREQ(format_to_interned_string("%w", &file), "a.c:7");
}

TEST(Format, OtherCharacters) {
    EXPECT_STREQ(format_to_interned_string("100%%"), "100%");
    // An unknown directive prints its letter without the percent sign. %E is one of these and is
    // not a form of %e.
    EXPECT_STREQ(format_to_interned_string("%q%E"), "qE");
    EXPECT_STREQ(format_to_interned_string("trailing%"), "trailing");
}

TEST(Format, InternedResultsAreShared) {
    // EXPECT_EQ compares the two pointers, not the characters, so equal text must yield the same
    // interned string.
    EXPECT_EQ(format_to_interned_string("L%d", 12), format_to_interned_string("L%d", 12));
}

TEST(Format, LongInternedTextIsNotCut) {
    std::string name(5000, 'n');
    std::string got = format_to_interned_string("_%s", name.c_str());
    EXPECT_EQ(got, "_" + name);
}

TEST(Format, CallerBufferIsBounded) {
    // The 16 bytes past 1024 are a guard: the text may fill indexes 0 to 1022 with its terminator
    // at 1023, and buf[1024] must keep its 'z'.
    char buf[1024 + 16];
    memset(buf, 'z', sizeof buf);
    std::string name(3000, 'n');
    va_list ap;
    auto call = [&](const char *f, ...) {
        va_start(ap, f);
        format_core(nullptr, buf, f, ap);
        va_end(ap);
    };
    call("%s", name.c_str());
    EXPECT_EQ(strlen(buf), 1023u);
    EXPECT_EQ(buf[1024], 'z');
}

TEST(Output, Decimal) {
    testing::internal::CaptureStdout();
    for (long long n : {0LL, 7LL, -1LL, 100000000016LL, -9223372036854775807LL - 1, 9223372036854775807LL}) {
        output_decimal(n);
        output_char(' ');
    }
    // output_flush has to come before fflush, so that text still held in the output buffer reaches
    // stdout before the capture is read.
    output_flush();
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "0 7 -1 100000000016 -9223372036854775808 9223372036854775807 ");
}

TEST(Output, ByteLines) {
    testing::internal::CaptureStdout();
    const char bytes[] = {0, 9, 10, (char)255, 'A', '\n'};
    // Bytes print as unsigned values, so (char)255 gives 255 even where char is signed. The count
    // of 5 leaves out the final newline byte.
    output_byte_lines(".byte ", 5, bytes);
    // A count of zero writes nothing, not even the directive.
    output_byte_lines("\tdb ", 0, bytes);
    output_byte_lines("\tdb ", 1, bytes + 5);
    // A directive too long to share a block with its digits.
    output_byte_lines("\t.byte_directive ", 2, bytes + 2);
    output_flush();
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              ".byte 0\n.byte 9\n.byte 10\n.byte 255\n.byte 65\n\tdb 10\n"
              "\t.byte_directive 10\n\t.byte_directive 255\n");
}

// Short writes of every length from 0 to a whole block, across many fills
// of the buffer, come out whole and in order.
TEST(Output, ShortBlocks) {
    // The literal has 16 characters and a terminator, so this compiles only while OUTPUT_BLOCK is
    // at least 16.
    const char block[OUTPUT_BLOCK + 1] = "0123456789abcdef";
    std::string expected;
    testing::internal::CaptureStdout();
    for (int i = 0; i < 20000; i++) {
        size_t n = i % (OUTPUT_BLOCK + 1);
        output_short(block, n);
        expected.append(block, n);
    }
    output_flush();
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
}

TEST(Output, DirectiveAndLabelLines) {
    testing::internal::CaptureStdout();
    output_decimal_line(".long ", -2147483647 - 1, "\n");
    output_decimal_line("\t.space\t", 0, "\n");
    output_name_line(".globl ", "main", "\n");
    output_name_line("", ".LC7", ":\n");
    output_name_line("<", "", ">");
    output_decimal_line("subl $", 9223372036854775807LL, ",%esp\n");
    output_hex_line(".word 0x", 0xdeadbeefu, "\n");
    // Zero still prints one digit, and no 0x is added; a caller wanting the prefix puts it in the
    // leading text, as the .word line does.
    output_hex_line("[", 0, "]");
    output_hex(4096);
    output_flush();
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              ".long -2147483648\n\t.space\t0\n.globl main\n.LC7:\n<>"
              "subl $9223372036854775807,%esp\n.word 0xdeadbeef\n[0]1000");
}

TEST(Output, FormattedText) {
    testing::internal::CaptureStdout();
    // %% consumes no argument and the e after it is plain text, so 'q' goes to the %c that
    // follows.
    print_to_output("a%db%uc%xd%s%%e%cf%S|%Dg%Uh%X\n", -12, 4000000000u, 255, "nm", 'q', "abcdef", 2, 7, 8u,
                    0xABu);
    print_to_output("%d %o%I<%p>", -2147483647 - 1, 8, 2, (void *)nullptr);
    print_to_output("z%");
    output_flush();
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "a-12b4000000000cffdnm%eqfab|7g8hab\n-2147483648 10  <0>z");
}
