// Diagnostics and the parser's recovery.  Every message line starts with the
// position of the current token; errors are counted and stop code generation,
// warnings are not.  Recovery skips tokens up to one of a set of kinds.
#include "ansic.h"

// Formats diagnostics to stderr and resynchronizes the parser after a syntax error. Errors and
// warnings both go through `report_error`, which counts the call and prints the position prefix.
// `expect_or_skip` first reports the mismatch through `expect_token`, then lets `skip_to` discard
// tokens, echoing them as it goes. All of these work on the shared current token `t`.
int errcnt;

static void prefix_and_message(const char *fmt, va_list ap) {
    // The names are compared as pointers, not by their characters.
    if (first_file != nullptr && *first_file && first_file != current_file)
        print_to_stream(stderr, "%s: ", first_file);
    print_to_stream(stderr, "%w: ", &token_pos);
    format_core(stderr, nullptr, fmt, ap);
}

void report_error(const char *fmt, ...) {
    int n = errcnt++;
    // n is the count before this call: with a limit of 20, the 21st error prints only the closing
    // message. Setting the count to -1 lets the nested call pass this test instead of recursing
    // again.
    if (n >= error_limit) {
        errcnt = -1;
        report_error("too many errors\n");
        exit(1);
    }
    va_list ap;
    va_start(ap, fmt);
    prefix_and_message(fmt, ap);
    va_end(ap);
}

void report_warning(const char *fmt, ...) {
    if (no_warnings)
        return;
    // Cancels the increment in `report_error`, so a warning leaves the count unchanged and cannot
    // reach the limit.
    errcnt--;
    report_error("warning: ");
    va_list ap;
    va_start(ap, fmt);
    format_core(stderr, nullptr, fmt, ap);
    va_end(ap);
}

void report_fatal(const char *routine, const char *fmt, int value) {
    print_to_output("\n");
    errcnt = -1;
    report_error("compiler error in %s--", routine);
    print_to_stream(stderr, fmt, value);
    exit(1);
}

int expect_token(int token) {
    if (t == token) {
        t = next_token();
        return t;
    }
    // On a mismatch the current token stays unread, so the caller can still recover from it.
    report_error("syntax error; found");
    echo_token();
    print_to_stream(stderr, " expecting `%k'\n", token);
    return 0;
}

void expect_or_skip(int token, const char set[]) {
    if (t == token)
        t = next_token();
    else {
        // Known to fail here; called only for its message.
        expect_token(token);
        skip_to(token, set);
        if (t == token)
            t = next_token();
    }
}

static bool kind_in(int tok, const char set[]) {
    // The zero that ends the set also means kind 0 can never match.
    for (const char *s = set; *s; s++)
        if (token_kinds[tok & 0177] == *s)
            return true;
    return false;
}

void skip_to(int token, const char set[]) {
    int n = 0;
    for (; t != END_OF_INPUT && t != token; t = next_token()) {
        if (kind_in(t, set))
            break;
        if (n == 0)
            report_error("skipping");
        // With 10 tokens skipped, eight are echoed, the ninth prints the dots, and the tail names
        // the token that stopped the skip.
        if (++n <= 8)
            echo_token();
        else if (n == 9)
            print_to_stream(stderr, " ...");
    }
    if (n > 8) {
        print_to_stream(stderr, " up to");
        echo_token();
    }
    if (n > 0)
        print_to_stream(stderr, "\n");
}

void echo_token(void) {
    switch (t) {
    case IDENTIFIER:
        print_to_stream(stderr, " `%s'", token_text);
        break;
    case FLOAT_CONSTANT:
        print_to_stream(stderr, " `%S'", token_text, (int)((const char *)cp - token_text));
        break;
    case INT_CONSTANT:
        print_to_stream(stderr, " `%s'", constant_to_text(tsym->type, tsym->u.c.value));
        break;
    case STRING_CONSTANT: {
        int i, n;
        Type *elem = tsym->type->type;
        if (elem->size == 1 && (unqual(elem)->op == INT || unqual(elem)->op == UNSIGNED)) {
            const signed char *s = (const signed char *)tsym->u.c.value.pval;
            n = tsym->type->size - 1;
            print_to_stream(stderr, " \"");
            for (i = 0; i < 20 && i < n && s[i]; i++)
                if (s[i] < 32 || s[i] >= 127)
                    print_to_stream(stderr, "\\%o", (int)s[i]);
                else
                    print_to_stream(stderr, "%c", s[i]);
        } else {
            const unsigned *s = (const unsigned *)tsym->u.c.value.pval;
            assert(tsym->type->type->size == widechar->size);
            // The count comes from the target's wide size, though elements are read as `unsigned`:
            // 12 bytes of 2-byte characters give 5 without the terminator.
            n = tsym->type->size / widechar->size - 1;
            print_to_stream(stderr, " L\"");
            for (i = 0; i < 20 && i < n && s[i]; i++)
                if (s[i] < 32 || s[i] >= 127)
                    print_to_stream(stderr, "\\x%x", s[i]);
                else
                    print_to_stream(stderr, "%c", (int)s[i]);
        }
        // Dots replace the closing quote when the loop stopped early, after 20 characters or at an
        // embedded zero.
        print_to_stream(stderr, i < n ? " ..." : "\"");
        break;
    }
    default:
        print_to_stream(stderr, " `%k'", t);
        break;
    }
}
