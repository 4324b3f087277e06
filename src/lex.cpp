// The lexer.  next_token walks the input buffer with cp and returns one
// token code, leaving the token's position, text and symbol in globals.
// Keywords are recognised where a letter is dispatched, identifiers are
// interned and looked up at once, and constants are converted and typed
// here, so the parsers receive a ready constant in token_value.
//
// The scanner relies on the buffer's sentinel newline to stop every loop,
// and refills only where the input module allows it: with fewer than 32
// bytes left at the start of a token, fewer than 512 before an identifier
// or a number, and inside literals.  Identifiers and numbers that still run
// past the block are gathered in a scratch buffer across refills, so that a
// token of any length stays one token.
#include "ansic.h"

#include <cerrno>

namespace {

// One row per token code: code, printed name, kind, and whether the name is
// also a keyword of the language.  Codes without a row have no name and
// kind 0.
#define ANSIC_TOKENS(X)                                   \
    X(FLOAT, "float", KIND_TYPE, 1)                       \
    X(DOUBLE, "double", KIND_TYPE, 1)                     \
    X(CHAR, "char", KIND_TYPE, 1)                         \
    X(SHORT, "short", KIND_TYPE, 1)                       \
    X(INT, "int", KIND_TYPE, 1)                           \
    X(UNSIGNED, "unsigned", KIND_TYPE, 1)                 \
    X(POINTER, "pointer", 0, 0)                           \
    X(VOID, "void", KIND_TYPE, 1)                         \
    X(STRUCT, "struct", KIND_TYPE, 1)                     \
    X(UNION, "union", KIND_TYPE, 1)                       \
    X(FUNCTION, "function", 0, 0)                         \
    X(ARRAY, "array", 0, 0)                               \
    X(ENUM, "enum", KIND_TYPE, 1)                         \
    X(LONG, "long", KIND_TYPE, 1)                         \
    X(CONST, "const", KIND_TYPE, 1)                       \
    X(VOLATILE, "volatile", KIND_TYPE, 1)                 \
    X(LONG_LONG, "long long", 0, 0)                       \
    X(CONST_VOLATILE, "const volatile", 0, 0)             \
    X(IDENTIFIER, "identifier", KIND_EXPR, 0)             \
    X('!', "!", KIND_EXPR, 0)                             \
    X(FLOAT_CONSTANT, "floating constant", KIND_EXPR, 0)  \
    X(INT_CONSTANT, "integer constant", KIND_EXPR, 0)     \
    X(STRING_CONSTANT, "string constant", KIND_EXPR, 0)   \
    X('%', "%", '%', 0)                                   \
    X('&', "&", KIND_EXPR, 0)                             \
    X(INCREMENT, "++", KIND_EXPR, 0)                      \
    X('(', "(", KIND_EXPR, 0)                             \
    X(')', ")", ')', 0)                                   \
    X('*', "*", KIND_EXPR, 0)                             \
    X('+', "+", KIND_EXPR, 0)                             \
    X(',', ",", ',', 0)                                   \
    X('-', "-", KIND_EXPR, 0)                             \
    X('.', ".", '.', 0)                                   \
    X('/', "/", '/', 0)                                   \
    X(DECREMENT, "--", KIND_EXPR, 0)                      \
    X(ARROW, "->", ARROW, 0)                              \
    X(AND_AND, "&&", AND_AND, 0)                          \
    X(OR_OR, "||", OR_OR, 0)                              \
    X(LESS_EQUAL, "<=", LESS_EQUAL, 0)                    \
    X(EQUAL_EQUAL, "==", EQUAL_EQUAL, 0)                  \
    X(NOT_EQUAL, "!=", NOT_EQUAL, 0)                      \
    X(GREATER_EQUAL, ">=", GREATER_EQUAL, 0)              \
    X(SHIFT_RIGHT, ">>", SHIFT_RIGHT, 0)                  \
    X(SHIFT_LEFT, "<<", SHIFT_LEFT, 0)                    \
    X(':', ":", ':', 0)                                   \
    X(';', ";", KIND_STMT, 0)                             \
    X('<', "<", '<', 0)                                   \
    X('=', "=", '=', 0)                                   \
    X('>', ">", '>', 0)                                   \
    X('?', "?", '?', 0)                                   \
    X(ELLIPSIS, "...", ELLIPSIS, 0)                       \
    X(SIZEOF, "sizeof", KIND_EXPR, 1)                     \
    X(AUTO, "auto", KIND_SCLASS, 1)                       \
    X(BREAK, "break", KIND_STMT, 1)                       \
    X(CASE, "case", KIND_STMT, 1)                         \
    X(CONTINUE, "continue", KIND_STMT, 1)                 \
    X(DEFAULT, "default", KIND_STMT, 1)                   \
    X(DO, "do", KIND_STMT, 1)                             \
    X(ELSE, "else", KIND_STMT, 1)                         \
    X(EXTERN, "extern", KIND_SCLASS, 1)                   \
    X(FOR, "for", KIND_STMT, 1)                           \
    X(GOTO, "goto", KIND_STMT, 1)                         \
    X(IF, "if", KIND_STMT, 1)                             \
    X(REGISTER, "register", KIND_SCLASS, 1)               \
    X(RETURN, "return", KIND_STMT, 1)                     \
    X(SIGNED, "signed", KIND_TYPE, 1)                     \
    X(STATIC, "static", KIND_SCLASS, 1)                   \
    X(SWITCH, "switch", KIND_STMT, 1)                     \
    X(TYPEDEF, "typedef", KIND_SCLASS, 1)                 \
    X(WHILE, "while", KIND_STMT, 1)                       \
    X(TYPECODE, "__typecode", KIND_EXPR, 1)               \
    X(FIRSTARG, "__firstarg", KIND_EXPR, 1)               \
    X(ASM, "asm", KIND_STMT, 1)                           \
    X('[', "[", '[', 0)                                   \
    X(']', "]", ']', 0)                                   \
    X('^', "^", '^', 0)                                   \
    X('{', "{", KIND_STMT, 0)                             \
    X('|', "|", '|', 0)                                   \
    X('}', "}", '}', 0)                                   \
    X('~', "~", KIND_EXPR, 0)                             \
    X(END_OF_INPUT, "end of input", END_OF_INPUT, 0)

#define ANSIC_ONE(code, name, kind, keyword) +1
#define ANSIC_KEYWORD_ONE(code, name, kind, keyword) +(keyword)
constexpr int TOKEN_ROWS = 0 ANSIC_TOKENS(ANSIC_ONE);
constexpr int KEYWORDS = 0 ANSIC_TOKENS(ANSIC_KEYWORD_ONE);
#undef ANSIC_ONE
#undef ANSIC_KEYWORD_ONE

struct TokenTables {
    const char *names[128];
    char kinds[128];
};

constexpr TokenTables make_token_tables() {
    TokenTables tt{};
#define ANSIC_ROW(code, name, kind, keyword) \
    tt.names[code] = name;                   \
    tt.kinds[code] = (char)(kind);
    ANSIC_TOKENS(ANSIC_ROW)
#undef ANSIC_ROW
    return tt;
}

constexpr TokenTables token_tables = make_token_tables();

constexpr int named_codes() {
    int n = 0;
    for (const char *name : token_tables.names)
        n += name != nullptr;
    return n;
}
static_assert(named_codes() == TOKEN_ROWS, "each token code has exactly one row");
static_assert(KEYWORDS == 35, "the language has 35 keywords");

// The keywords in a table of 128 slots keyed by their first and last
// characters and their length, which the scanner has at hand when a word
// ends; no two keywords share a slot, so a word is a keyword exactly when
// it equals the one keyword of its slot.  A keyword's text is padded with
// zeros, so that a word of up to 8 bytes in the buffer, as all keywords but
// two are, is compared with it in one step.
constexpr int KEYWORD_BYTES = 8, KEYWORD_TEXT = 16;

struct Keyword {
    unsigned char text[KEYWORD_TEXT];
    int len;  // 0 in an empty slot
    int token;
};

// prefix_masks[n]: n bytes of ones, then zeros.
struct PrefixMasks {
    unsigned char bytes[KEYWORD_BYTES + 1][KEYWORD_BYTES];
};

constexpr PrefixMasks make_prefix_masks() {
    PrefixMasks m{};
    for (int n = 0; n <= KEYWORD_BYTES; n++)
        for (int i = 0; i < n; i++)
            m.bytes[n][i] = 0xff;
    return m;
}

constexpr PrefixMasks prefix_masks = make_prefix_masks();

constexpr unsigned KEYWORD_SLOTS = 128;

constexpr unsigned keyword_slot(int first, int last, unsigned len) {
    return ((unsigned)first + (unsigned)last + 28 * len) & (KEYWORD_SLOTS - 1);
}

struct KeywordTable {
    Keyword slots[KEYWORD_SLOTS];
    bool distinct;  // no two keywords fell into one slot, and each fits
};

constexpr KeywordTable make_keyword_table() {
    KeywordTable kt{};
    kt.distinct = true;
    auto add = [&](const char *text, int token) {
        int len = 0;
        while (text[len])
            len++;
        Keyword &k = kt.slots[keyword_slot(text[0], text[len - 1], len)];
        if (k.len != 0 || len >= KEYWORD_TEXT)
            kt.distinct = false;
        k.len = len;
        k.token = token;
        for (int i = 0; i < len && i < KEYWORD_TEXT; i++)
            k.text[i] = (unsigned char)text[i];
    };
#define ANSIC_KEYWORD(code, name, kind, keyword) \
    if (keyword)                                 \
        add(name, code);
    ANSIC_TOKENS(ANSIC_KEYWORD)
#undef ANSIC_KEYWORD
    return kt;
}

constexpr KeywordTable keyword_table = make_keyword_table();
static_assert(keyword_table.distinct, "each keyword has a slot of its own");

constexpr unsigned char class_of(int c) {
    if (c == ' ' || c == '\t' || c == '\v' || c == '\f')
        return BLANK;
    if (c == '\n')
        return NEWLINE;
    if ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
        return LETTER | HEX;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_')
        return LETTER;
    if (c >= '0' && c <= '9')
        return DIGIT;
    for (const char *s = "!\"#%&'()*+,-./:;<=>?[\\]^{|}~"; *s; s++)
        if (c == *s)
            return OTHER;
    return 0;
}

}  // namespace

// Expand F(i) for every index of a 128- or 256-entry table.
#define ANSIC_I4(F, n) F(n) F(n + 1) F(n + 2) F(n + 3)
#define ANSIC_I16(F, n) ANSIC_I4(F, n) ANSIC_I4(F, n + 4) ANSIC_I4(F, n + 8) ANSIC_I4(F, n + 12)
#define ANSIC_I64(F, n) \
    ANSIC_I16(F, n) ANSIC_I16(F, n + 16) ANSIC_I16(F, n + 32) ANSIC_I16(F, n + 48)
#define ANSIC_I128(F) ANSIC_I64(F, 0) ANSIC_I64(F, 64)
#define ANSIC_I256(F) ANSIC_I128(F) ANSIC_I64(F, 128) ANSIC_I64(F, 192)
#define ANSIC_NAME(i) token_tables.names[i],
#define ANSIC_KIND(i) token_tables.kinds[i],
#define ANSIC_CLASS(i) class_of(i),

const char *const token_names[128] = {ANSIC_I128(ANSIC_NAME)};
const char token_kinds[128] = {ANSIC_I128(ANSIC_KIND)};
const unsigned char char_class[256] = {ANSIC_I256(ANSIC_CLASS)};

#undef ANSIC_NAME
#undef ANSIC_KIND
#undef ANSIC_CLASS
#undef ANSIC_I256
#undef ANSIC_I128
#undef ANSIC_I64
#undef ANSIC_I16
#undef ANSIC_I4

int t;
Symbol *tsym;
const char *token_text;
SourcePos token_pos;
Symbol token_value;

namespace {

constexpr int LITERAL_LIMIT = 4096;  // characters kept of one literal

// String literals, one byte or one 32-bit element per character, each ended
// by a 0 element.  Character constants have buffers of their own, so that
// they never overwrite a string that a parser still holds.
unsigned char literal_buffer[LITERAL_LIMIT + 1];
unsigned wide_literal_buffer[LITERAL_LIMIT + 1];
unsigned char char_literal_buffer[LITERAL_LIMIT + 1];
unsigned wide_char_literal_buffer[LITERAL_LIMIT + 1];

// The text of an identifier or number that runs past the end of a block.
unsigned char *scratch;
size_t scratch_length, scratch_capacity;

void append_scratch(const unsigned char *p, size_t n) {
    if (scratch_length + n + 1 > scratch_capacity) {
        size_t cap = scratch_capacity ? scratch_capacity : 1024;
        while (scratch_length + n + 1 > cap)
            cap *= 2;
        unsigned char *s = (unsigned char *)realloc(scratch, cap);
        if (s == nullptr) {
            report_error("insufficient memory\n");
            exit(1);
        }
        scratch = s;
        scratch_capacity = cap;
    }
    memcpy(scratch + scratch_length, p, n);
    scratch_length += n;
    scratch[scratch_length] = 0;
}

inline unsigned column_of(const unsigned char *p) {
    return (unsigned)((uintptr_t)p - (uintptr_t)line_start);
}

// The length of the current constant's text, token_text up to cp.
inline int text_length(void) {
    return (int)((const char *)cp - token_text);
}

// The largest value of an integer type, as its symbol's range holds it.
unsigned long long type_max(Type *ty) {
    Symbol *p = ty->u.sym;
    return ty->op == INT ? (unsigned long long)p->u.range.max.ival : p->u.range.max.uval;
}

// The width in bits of an integer type, as far as 32-bit values reach.
unsigned type_bits(Type *ty) {
    return ty->size >= 4 ? 32 : 8 * ty->size;
}

// Consumes the characters after a constant that make it part of a longer
// preprocessing number, and reports such a constant.
void check_pp_number(const char *word) {
    unsigned char *p = cp - 1;
    for (;;) {
        int c = p[1];
        if ((char_class[c] & (LETTER | DIGIT)) || c == '.' ||
            ((c == '+' || c == '-') && (*p == 'e' || *p == 'E')))
            p++;
        else
            break;
    }
    if (p >= cp) {
        cp = p + 1;
        report_error("`%S' is a preprocessing number but an invalid %s constant\n", token_text,
                     text_length(), word);
    }
}

// The end of the run of preprocessing-number characters that begins at p,
// where prev is the character before p.
unsigned char *pp_number_run(unsigned char *p, int prev) {
    for (;; p++) {
        int c = *p;
        if ((char_class[c] & (LETTER | DIGIT)) || c == '.' ||
            ((c == '+' || c == '-') && (prev == 'e' || prev == 'E')))
            prev = c;
        else
            return p;
    }
}

// The constant n of type ty: a type of up to 4 bytes holds the low 32 bits
// of n, sign-extended for a signed type; a wider one holds all of n.
void set_int_value(Type *ty, unsigned long long n) {
    token_value.type = ty;
    token_value.u.c.value = Value{};
    if (ty->size > 4)
        token_value.u.c.value.uval = n;
    else if (ty->op == INT)
        token_value.u.c.value.ival = (int)(unsigned)n;
    else
        token_value.u.c.value.uval = (unsigned)n;
}

// Types the integer constant n, whose digits end at cp, by its suffix and
// the first type of its list that holds it: decimal int, long, unsigned
// long; octal and hexadecimal int, unsigned int, long, unsigned long; with
// u, unsigned int, unsigned long; with l, long, unsigned long.  A constant
// that no type holds gets the largest unsigned long, with a warning.
void type_int_constant(unsigned long long n, bool overflow, int base) {
    bool u = false, l = false;
    if (*cp == 'u' || *cp == 'U') {
        u = true;
        cp++;
        if (*cp == 'l' || *cp == 'L') {
            l = true;
            cp++;
        }
    } else if (*cp == 'l' || *cp == 'L') {
        l = true;
        cp++;
        if (*cp == 'u' || *cp == 'U') {
            u = true;
            cp++;
        }
    }
    auto fits = [&](Type *ty) { return !overflow && n <= type_max(ty); };
    Type *ty;
    if (u && l)
        ty = unsignedlongtype;
    else if (u)
        ty = fits(unsignedtype) ? unsignedtype : unsignedlongtype;
    else if (l)
        ty = fits(longtype) ? longtype : unsignedlongtype;
    else if (fits(inttype))
        ty = inttype;
    else if (base != 10 && fits(unsignedtype))
        ty = unsignedtype;
    else if (fits(longtype))
        ty = longtype;
    else
        ty = unsignedlongtype;
    if (!fits(ty)) {
        report_warning("overflow in constant `%S'\n", token_text, text_length());
        n = type_max(ty);
    }
    set_int_value(ty, n);
    check_pp_number("integer");
}

// Scans the rest of a floating constant: cp is at the character after the
// integer digits (or at a leading "."), token_text at the constant's start.
void scan_float(void) {
    if (*cp == '.')
        for (cp++; char_class[*cp] & DIGIT; cp++)
            ;
    if (*cp == 'e' || *cp == 'E') {
        cp++;
        if (*cp == '-' || *cp == '+')
            cp++;
        if (char_class[*cp] & DIGIT)
            for (; char_class[*cp] & DIGIT; cp++)
                ;
        else
            report_error("invalid floating constant `%S'\n", token_text, text_length());
    }
    // The text is followed by a byte that no floating constant contains
    // (at worst the sentinel), so the conversion stops at its end.
    errno = 0;
    double d = strtod(token_text, nullptr);
    if (errno == ERANGE)
        report_warning("overflow in floating constant `%S'\n", token_text, text_length());
    Type *ty;
    if (*cp == 'f' || *cp == 'F') {
        cp++;
        ty = floattype;
        if (d > floattype->u.sym->u.range.max.dval)
            report_warning("overflow in floating constant `%S'\n", token_text, text_length());
    } else if (*cp == 'l' || *cp == 'L') {
        cp++;
        ty = longdoubletype;
    } else {
        ty = doubletype;
        if (d > doubletype->u.sym->u.range.max.dval)
            report_warning("overflow in floating constant `%S'\n", token_text, text_length());
    }
    check_pp_number("floating");
    token_value.type = ty;
    token_value.u.c.value = Value{};
    token_value.u.c.value.dval = d;
}

inline int hex_digit_value(int c) {
    return (char_class[c] & DIGIT) ? c - '0' : (c & ~0x20) - 'A' + 10;
}

// Scans the number whose text begins at cp (a digit, or a "." before a
// digit) and is wholly in memory up to a byte that ends it.
int scan_number(void) {
    tsym = &token_value;
    if (*cp == '.') {
        scan_float();
        return FLOAT_CONSTANT;
    }
    // The digits are gathered in 64 bits, as far as the widest type holds.
    unsigned long long n = 0;
    bool overflow = false;
    if (*cp == '0' && (cp[1] == 'x' || cp[1] == 'X')) {
        cp += 2;
        const unsigned char *digits = cp;
        for (; char_class[*cp] & (DIGIT | HEX); cp++)
            if (n >> 60)
                overflow = true;
            else
                n = (n << 4) + hex_digit_value(*cp);
        if (cp == digits)
            report_error("invalid hexadecimal constant `%S'\n", token_text, text_length());
        type_int_constant(n, overflow, 16);
        return INT_CONSTANT;
    }
    int base = 10;
    bool bad_octal = false;
    if (*cp == '0') {
        base = 8;
        for (cp++; char_class[*cp] & DIGIT; cp++) {
            int d = *cp - '0';
            bad_octal |= d >= 8;
            if (n >> 61)
                overflow = true;
            else
                n = 8 * n + d;
        }
    } else
        for (; char_class[*cp] & DIGIT; cp++) {
            unsigned d = *cp - '0';
            if (n <= (~0ull - d) / 10)
                n = 10 * n + d;
            else
                overflow = true;
        }
    if (*cp == '.' || *cp == 'e' || *cp == 'E') {
        scan_float();
        return FLOAT_CONSTANT;
    }
    type_int_constant(n, overflow, base);
    if (bad_octal)
        report_error("invalid octal constant `%S'\n", token_text, text_length());
    return INT_CONSTANT;
}

// A number token, with cp at its first character.
int number_token(void) {
    if (buffer_end - cp < 512)
        fill_buffer();
    // Most constants are a few decimal digits that no letter, digit or "."
    // follows.  Up to nine digits cannot overflow, and without a suffix
    // the constant is an int when int holds it, as scan_number would find.
    if (*cp != '0' || !(char_class[cp[1]] & (LETTER | DIGIT))) {
        unsigned char *p = cp;
        unsigned n = 0;
        for (; (char_class[*p] & DIGIT) && p - cp < 9; p++)
            n = 10 * n + (*p - '0');
        if (p > cp && !(char_class[*p] & (LETTER | DIGIT)) && *p != '.' &&
            (p < buffer_end || read_count == 0) && n <= type_max(inttype)) {
            token_text = (const char *)cp;
            cp = p;
            set_int_value(inttype, n);
            tsym = &token_value;
            return INT_CONSTANT;
        }
    }
    unsigned char *end = pp_number_run(cp + 1, *cp);
    if (end != buffer_end || read_count == 0) {
        token_text = (const char *)cp;
        return scan_number();
    }
    // The number runs past the block: gather its text across refills that
    // keep nothing, then scan it where its text ends at cp, or in the
    // scratch buffer when it is longer than the buffer holds before cp.
    scratch_length = 0;
    append_scratch(cp, end - cp);
    cp = end;
    for (;;) {
        int prev = scratch[scratch_length - 1];
        fill_buffer();
        if (cp >= buffer_end)
            break;
        end = pp_number_run(cp, prev);
        append_scratch(cp, end - cp);
        cp = end;
        if (end != buffer_end || read_count == 0)
            break;
    }
    unsigned char *real_end = cp;
    unsigned char *placed = place_text_before_cp(scratch, scratch_length);
    int tok;
    if (placed + scratch_length == real_end) {
        cp = placed;
        token_text = (const char *)placed;
        tok = scan_number();
        assert(cp == real_end);
    } else {
        cp = scratch;
        token_text = (const char *)scratch;
        tok = scan_number();
        assert(cp == scratch + scratch_length);
        cp = real_end;
        token_text = (const char *)placed;
    }
    return tok;
}

// The keyword of len bytes at p, or 0.  A word as short as a keyword is in
// the buffer (a word is gathered elsewhere only when it runs 512 bytes to
// the block's end); when it has at most 8 bytes and 8 bytes from it lie
// before the sentinel, they are read at once and the bytes past the word
// masked off.
inline int keyword_of(const unsigned char *p, int len) {
    const Keyword &k = keyword_table.slots[keyword_slot(p[0], p[len - 1], len)];
    if (k.len != len)
        return 0;
    if (len <= KEYWORD_BYTES && buffer_end - p >= KEYWORD_BYTES) {
        uint64_t word, key, mask;
        memcpy(&word, p, sizeof word);
        memcpy(&key, k.text, sizeof key);
        memcpy(&mask, prefix_masks.bytes[len], sizeof mask);
        return (word & mask) == key ? k.token : 0;
    }
    return memcmp(p, k.text, len) == 0 ? k.token : 0;
}

// Gathers into scratch a word whose text runs past the block: its first
// part, from rcp to buffer_end, and the rest across refills.  cp is left
// after the word.
void gather_word(unsigned char *rcp) {
    scratch_length = 0;
    append_scratch(rcp, buffer_end - rcp);
    cp = buffer_end;
    for (;;) {
        fill_buffer();
        if (cp >= buffer_end)
            break;
        unsigned char *p = cp;
        while (char_class[*p] & (LETTER | DIGIT))
            p++;
        append_scratch(cp, p - cp);
        cp = p;
        if (p != buffer_end || read_count == 0)
            break;
    }
}

// A keyword or an identifier, whose first character is at rcp.  The name is
// hashed as it is scanned, so that interning it reads no byte again.  Kept
// out of line, so that next_token saves no registers for the other tokens.
[[gnu::noinline]] int word_token(unsigned char *rcp) {
    if (buffer_end - rcp < 512) {
        cp = rcp;
        fill_buffer();
        rcp = cp;
    }
    unsigned h = string_scatter[*rcp];
    unsigned char *p = rcp + 1;
    for (; char_class[*p] & (LETTER | DIGIT); p++)
        h = (h << 1) + string_scatter[*p];
    const unsigned char *text = rcp;
    int len = (int)(p - rcp);
    bool gathered = p == buffer_end && read_count != 0;
    if (!gathered)
        cp = p;
    else {
        // The word may go on in the next block, or end with the input.
        gather_word(rcp);
        text = scratch;
        len = (int)scratch_length;
    }
    if (int k = keyword_of(text, len)) {
        switch (k) {
        case CHAR:
            tsym = chartype->u.sym;
            break;
        case DOUBLE:
            tsym = doubletype->u.sym;
            break;
        case FLOAT:
            tsym = floattype->u.sym;
            break;
        case INT:
            tsym = inttype->u.sym;
            break;
        case VOID:
            tsym = voidtype->u.sym;
            break;
        }
        return k;
    }
    const char *name = gathered ? intern_string((const char *)text, len)
                                : intern_hashed_string((const char *)text, len, h);
    token_text = name;
    tsym = lookup_symbol(name, identifiers_table);
    return IDENTIFIER;
}

typedef void *(*LiteralStore)(int value, void *position);

void *put_narrow_char(int value, void *position) {
    if (value < 0 || value > 255)
        report_warning("overflow in escape sequence with resulting value `%d'\n", value);
    unsigned char *p = (unsigned char *)position;
    *p = (unsigned char)value;
    return p + 1;
}

void *put_wide_char(int value, void *position) {
    unsigned *p = (unsigned *)position;
    *p = (unsigned)value;
    return p + 1;
}

// Whether p starts a real line end: a newline or a carriage return and a
// newline, before the sentinel.
inline bool at_real_line_end(const unsigned char *p) {
    return p < buffer_end && (*p == '\n' || (*p == '\r' && p + 1 < buffer_end && p[1] == '\n'));
}

// Reads the escape sequence after a backslash; cp is at the character after
// the backslash, which is not a line end.
int read_escape(int quote) {
    int c = *cp++;
    switch (c) {
    case '"':
    case '\'':
    case '?':
    case '\\':
        return c;
    case 'a':
        return 7;
    case 'b':
        return 8;
    case 'f':
        return 12;
    case 'n':
        return 10;
    case 'r':
        return 13;
    case 't':
        return 9;
    case 'v':
        return 11;
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7': {
        int v = c - '0';
        for (int i = 1; i < 3 && *cp >= '0' && *cp <= '7'; i++)
            v = 8 * v + (*cp++ - '0');
        return v;
    }
    case 'x': {
        if (!(char_class[*cp] & (DIGIT | HEX))) {
            int d = *cp;
            if (d < 32 || d == 127)
                report_error("ill-formed hexadecimal escape sequence\n");
            else
                report_error("ill-formed hexadecimal escape sequence `\\x%c'\n", d);
            // The character is dropped, except the quote and a line end,
            // which the literal's own scan must see.
            if (d != quote && d != '\n')
                cp++;
            return 0;
        }
        unsigned bits = type_bits(widechar);
        unsigned v = 0;
        bool overflow = false;
        for (;;) {
            if (!(char_class[*cp] & (DIGIT | HEX))) {
                if (cp < buffer_end || read_count == 0)
                    break;
                fill_buffer();  // the digits go on in the next block
                continue;
            }
            if (v >> (bits - 4))
                overflow = true;
            v = (v << 4) + hex_digit_value(*cp++);
        }
        if (overflow)
            report_warning("overflow in hexadecimal escape sequence\n");
        if (bits < 32)
            v &= (1u << bits) - 1;
        return (int)v;
    }
    default:
        if (c < 32 || c > 126)
            report_warning("unrecognized character escape sequence\n");
        else
            report_warning("unrecognized character escape sequence `\\%c'\n", c);
        return c;
    }
}

// Scans the literal whose opening quote is at cp, storing each character
// through store from buf onwards, and returns the end of the stored
// elements (where the terminating 0 element is).  Adjacent string literals
// join into one.
void *scan_literal(int quote, LiteralStore store, void *buf) {
    void *s = buf;
    long n = 0;
    bool nonportable = false;
    for (;;) {
        cp++;  // the opening quote
        for (;;) {
            int c = *cp;
            if (c == quote)
                break;
            if (c == '\n') {
                if (cp < buffer_end)
                    break;  // a real newline ends the literal early
                cp++;
                next_line();  // the sentinel: go on in the next block
                if (cp == buffer_end)
                    break;
                continue;
            }
            if (c == '\r') {
                if (cp + 1 == buffer_end && read_count != 0) {
                    fill_buffer();  // keeps the carriage return
                    continue;
                }
                if (at_real_line_end(cp))
                    break;
            }
            cp++;
            if (c == '\\') {
                if (buffer_end - cp < 32)
                    fill_buffer();
                if (cp >= buffer_end && read_count == 0)
                    break;
                if (at_real_line_end(cp)) {
                    // A continuation: the line end is dropped, the line counted.
                    cp += *cp == '\r' ? 2 : 1;
                    current_line++;
                    line_start = cp;
                    continue;
                }
                c = read_escape(quote);
            } else if (char_class[c] == 0)
                nonportable = true;
            if (n++ < LITERAL_LIMIT)
                s = store(c, s);
        }
        if (*cp != quote) {
            report_error("missing %c\n", quote);
        } else
            cp++;
        if (quote != '"')
            break;
        int next = peek_next_char();
        if (next == 'L' && store == put_wide_char) {
            if (cp + 1 == buffer_end)
                fill_buffer();  // keeps the L
            if (cp[1] == '"') {
                cp++;
                next = '"';
            }
        }
        if (next != '"')
            break;
    }
    store == put_wide_char ? (void)(*(unsigned *)s = 0) : (void)(*(unsigned char *)s = 0);
    const char *what = quote == '"' ? "string" : "character";
    if (n >= LITERAL_LIMIT)
        report_error("%s literal too long\n", what);
    if (strict_level >= 2) {
        if (quote == '"' && n > 509)
            report_warning("more than 509 characters in a string literal\n");
        if (nonportable)
            report_warning("%s literal contains non-portable characters\n", what);
    }
    return s;
}

int char_constant(void) {
    unsigned char *end =
        (unsigned char *)scan_literal('\'', put_narrow_char, char_literal_buffer);
    if (end - char_literal_buffer > 1)
        report_warning("excess characters in multibyte character literal ignored\n");
    unsigned v = char_literal_buffer[0];
    unsigned bits = type_bits(chartype);
    if (bits < 32) {
        v &= (1u << bits) - 1;
        if (chartype->op == INT && (v >> (bits - 1)))
            v -= 1u << bits;
    }
    set_int_value(inttype, v);
    tsym = &token_value;
    return INT_CONSTANT;
}

int wide_char_constant(void) {
    unsigned *end = (unsigned *)scan_literal('\'', put_wide_char, wide_char_literal_buffer);
    if (end - wide_char_literal_buffer > 1)
        report_warning("excess characters in wide-character literal ignored\n");
    set_int_value(widechar, wide_char_literal_buffer[0]);
    tsym = &token_value;
    return INT_CONSTANT;
}

int string_constant(void) {
    unsigned char *end = (unsigned char *)scan_literal('"', put_narrow_char, literal_buffer);
    token_value.type = array_type(chartype, (int)(end - literal_buffer) + 1, 0);
    token_value.u.c.value = Value{};
    token_value.u.c.value.pval = literal_buffer;
    tsym = &token_value;
    return STRING_CONSTANT;
}

int wide_string_constant(void) {
    unsigned *end = (unsigned *)scan_literal('"', put_wide_char, wide_literal_buffer);
    token_value.type = array_type(widechar, (int)(end - wide_literal_buffer) + 1, 0);
    token_value.u.c.value = Value{};
    token_value.u.c.value.pval = wide_literal_buffer;
    tsym = &token_value;
    return STRING_CONSTANT;
}

// The tokens that next_token leaves to this function: line ends, comments,
// numbers, literals and stray characters.  rcp is at the token's first
// character c and cp just after it.  Returns 0 when the text makes no token,
// so that next_token scans on.  Kept out of line, so that next_token saves no
// registers for these rarer cases.
[[gnu::noinline]] int other_token(unsigned char *rcp, int c) {
    switch (c) {
    case '\r':
        if (*cp == '\n')
            return 0;  // the newline ends the line
        [[fallthrough]];
    case '\n':
        next_line();
        if (cp == buffer_end) {
            tsym = nullptr;
            return END_OF_INPUT;
        }
        return 0;
    case '/': {
        // next_token has seen the "*" after the "/".
        cp++;
        int prev = 0;
        for (;;) {
            int ch = *cp++;
            if (ch == '/' && prev == '*')
                break;
            if (ch == '\n') {
                bool sentinel = cp > buffer_end;
                next_line();
                if (cp == buffer_end) {
                    report_error("unclosed comment\n");
                    break;
                }
                if (!sentinel)
                    prev = 0;  // a "*" before the sentinel still counts
                continue;
            }
            prev = ch;
        }
        return 0;
    }
    case '.':  // next_token has seen the digit after the "."
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
        cp = rcp;
        return number_token();
    case '\'':
        cp = rcp;
        return char_constant();
    case '"':
        cp = rcp;
        return string_constant();
    default:
        if (char_class[c] & BLANK)
            return 0;  // a blank that a refill brought to the front
        if (c < 32 || c >= 127)
            report_error("illegal character `\\0%o'\n", c);
        else
            report_error("illegal character `%c'\n", c);
        return 0;
    }
}

}  // namespace

// One token, or 0 when the text scanned makes none (a line end, a
// comment, a stray character).  Kept out of line and free of loops over
// calls, so that it saves no registers; next_token calls it again.
[[gnu::noinline]] static int scan_token(void) {
    // A local pointer, since a byte read through cp itself could alias it.
    unsigned char *rcp = cp;
    while (char_class[*rcp] & BLANK)
        rcp++;
    cp = rcp;
    if (buffer_end - rcp < 32) {
        fill_buffer();
        rcp = cp;
    }
    token_pos.file = current_file;
    token_pos.column = column_of(rcp);
    token_pos.line = current_line;
    int c = *rcp;
    cp = rcp + 1;
    // Words come first: they are the most frequent tokens.
    if (char_class[c] & LETTER) {
        if (c == 'L' && *cp == '\'')
            return wide_char_constant();
        if (c == 'L' && *cp == '"')
            return wide_string_constant();
        return word_token(rcp);
    }
    switch (c) {
    case '\n': {
        // A newline inside the block begins the next line here, as
        // next_line would; a line that may begin with a control line or
        // whose leading blanks reach the block's end goes on there.
        if (cp >= buffer_end)
            break;
        current_line++;
        line_start = cp;
        unsigned char *p = cp;
        while (*p == ' ' || *p == '\t')
            p++;
        cp = p;
        if (*p == '#' || p == buffer_end) {
            finish_line_start();
            if (cp == buffer_end) {
                tsym = nullptr;
                return END_OF_INPUT;
            }
        }
        return 0;
    }
    case '%':
    case '(':
    case ')':
    case '*':
    case ',':
    case ':':
    case ';':
    case '?':
    case '[':
    case ']':
    case '^':
    case '{':
    case '}':
    case '~':
        return c;
    case '!':
        if (*cp == '=')
            return cp++, NOT_EQUAL;
        return c;
    case '&':
        if (*cp == '&')
            return cp++, AND_AND;
        return c;
    case '+':
        if (*cp == '+')
            return cp++, INCREMENT;
        return c;
    case '-':
        if (*cp == '>')
            return cp++, ARROW;
        if (*cp == '-')
            return cp++, DECREMENT;
        return c;
    case '<':
        if (*cp == '=')
            return cp++, LESS_EQUAL;
        if (*cp == '<')
            return cp++, SHIFT_LEFT;
        return c;
    case '=':
        if (*cp == '=')
            return cp++, EQUAL_EQUAL;
        return c;
    case '>':
        if (*cp == '=')
            return cp++, GREATER_EQUAL;
        if (*cp == '>')
            return cp++, SHIFT_RIGHT;
        return c;
    case '|':
        if (*cp == '|')
            return cp++, OR_OR;
        return c;
    case '/':
        if (*cp != '*')
            return c;
        break;
    case '.':
        if (cp[0] == '.' && cp[1] == '.') {
            cp += 2;
            return ELLIPSIS;
        }
        if (!(char_class[*cp] & DIGIT))
            return c;
        break;
    }
    return other_token(rcp, c);
}

int next_token(void) {
    int tok;
    while ((tok = scan_token()) == 0)
        ;
    return tok;
}

// Line ends are read as next_token reads them: a newline, a carriage return
// and a newline, or a carriage return alone.
int peek_next_char(void) {
    for (;;) {
        while (char_class[*cp] & BLANK)
            cp++;
        int c = *cp;
        if (c == '\r') {
            if (cp + 1 == buffer_end && read_count != 0) {
                fill_buffer();  // keeps the carriage return
                continue;
            }
            if (cp[1] == '\n')
                cp++;  // the newline ends the line
            c = '\n';
        }
        if (c != '\n')
            return c;
        cp++;
        next_line();
        if (cp == buffer_end)
            return END_OF_INPUT;
    }
}
