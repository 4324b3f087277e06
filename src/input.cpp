// The input buffer and the control lines.  Input is read in 4096-byte blocks
// into one buffer that the lexer walks with the pointer cp.  A look-behind
// area in front of the block receives the unread tail of the previous block,
// so that the text near cp stays contiguous across a refill; the byte after
// the data always holds a newline, the sentinel, so that every scanning loop
// stops at the end of the data without testing for it.  Control lines are
// consumed here, between tokens, as each new line begins.
//
// Refills never keep more than 512 unread bytes; a token longer than that
// (an identifier, a number, a file name) is gathered by its scanner across
// refills that keep nothing.  line_start keeps its distance from cp across
// every refill, so columns stay right on lines longer than a block; it may
// then lie before the buffer, which is why columns are computed as integers.
#include "ansic.h"

namespace {

constexpr int LOOKBEHIND = 513;  // one more than the longest tail ever kept
constexpr int BLOCK = 4096;

unsigned char buffer[LOOKBEHIND + BLOCK + 1];
unsigned char *const block_start = buffer + LOOKBEHIND;

// Scratch text of a file name that runs past the end of a block.
char *name_text;
size_t name_length, name_capacity;

void append_name(const unsigned char *p, size_t n) {
    if (name_length + n + 1 > name_capacity) {
        size_t cap = name_capacity ? name_capacity : 256;
        while (name_length + n + 1 > cap)
            cap *= 2;
        char *text = (char *)realloc(name_text, cap);
        if (text == nullptr) {
            report_error("insufficient memory\n");
            exit(1);
        }
        name_text = text;
        name_capacity = cap;
    }
    memcpy(name_text + name_length, p, n);
    name_length += n;
}

// Whether p starts a line end as the scanner reads them: a newline, or a
// carriage return, alone or before a newline.
inline bool at_line_end(const unsigned char *p) {
    return *p == '\n' || *p == '\r';
}

// Whether the text at cp begins with word.  The comparison stops at the
// first difference, so it never reads past the sentinel.
bool looking_at(const char *word) {
    const unsigned char *p = cp;
    for (; *word; word++, p++)
        if (*p != (unsigned char)*word)
            return false;
    return true;
}

// Skips blanks and tabs, continuing in the next block when the run reaches
// the sentinel.
void skip_blanks_and_tabs(void) {
    for (;;) {
        while (*cp == ' ' || *cp == '\t')
            cp++;
        if (cp < buffer_end || read_count == 0)
            return;
        fill_buffer();
    }
}

// Whether the character at cp begins a token whose scanning stays on the
// current line: identifiers and keywords, numbers and operators.  Literals,
// comments and illegal characters may reach past the line end, so a pragma
// stops at them.
bool begins_token_on_line(void) {
    if (buffer_end - cp < 32)
        fill_buffer();  // so that the character after this one is at hand
    int c = *cp;
    if (c == 'L' && (cp[1] == '\'' || cp[1] == '"'))
        return false;
    if (char_class[c] & (LETTER | DIGIT))
        return true;
    if (!(char_class[c] & OTHER))
        return false;
    return c != '"' && c != '\'' && c != '#' && c != '\\' && !(c == '/' && cp[1] == '*');
}

void skip_rest_of_line(void) {
    while (!at_line_end(cp) && *cp != 0)
        cp++;
}

// Reads "ref" pragmas: each visible identifier named on the line counts as
// one more reference.  The pragma's own tokens must not disturb the token
// that the parser holds (a pragma can be reached while the parser peeks
// ahead), so the token globals are restored afterwards.
void handle_pragma_line(void) {
    static const char *ref_name;
    if (ref_name == nullptr)
        ref_name = intern_c_string("ref");
    int saved_t = t;
    Symbol *saved_tsym = tsym;
    const char *saved_text = token_text;
    SourcePos saved_pos = token_pos;
    Symbol saved_value = token_value;
    skip_blanks_and_tabs();
    if (begins_token_on_line() && next_token() == IDENTIFIER && token_text == ref_name)
        for (;;) {
            skip_blanks_and_tabs();
            if (!begins_token_on_line())
                break;
            if (next_token() == IDENTIFIER && tsym != nullptr) {
                tsym->ref += 1.0f;
                record_symbol_use(tsym, &token_pos);
            }
        }
    t = saved_t;
    tsym = saved_tsym;
    token_text = saved_text;
    token_pos = saved_pos;
    token_value = saved_value;
}

// Reads the line number of a line-number control line, then the optional
// file name in double quotes.
void read_line_number(void) {
    unsigned n = 0;
    for (; char_class[*cp] & DIGIT; cp++)
        n = 10 * n + (*cp - '0');
    current_line = n - 1;
    skip_blanks_and_tabs();
    if (*cp != '"')
        return;
    cp++;
    const unsigned char *start = cp;
    name_length = 0;
    bool gathered = false;
    for (;;) {
        while (*cp != '"' && *cp != 0 && !at_line_end(cp))
            cp++;
        if (cp < buffer_end || read_count == 0)
            break;
        // The name runs on in the next block.
        append_name(start, cp - start);
        gathered = true;
        fill_buffer();
        start = cp;
    }
    const char *name;
    if (gathered) {
        append_name(start, cp - start);
        name = intern_string(name_text, (int)name_length);
    } else
        name = intern_string((const char *)start, (int)(cp - start));
    current_file = name;
    if (*cp != '"' && *cp != 0)
        report_warning("missing \" in preprocessor line\n");
    if (first_file == nullptr)
        first_file = name;
}

// Consumes the rest of a control line.  Returns true when a newline was
// consumed and a new line begins at cp; false at a NUL or the end of input.
// The line ends where the scanner ends it: at a newline, at a carriage
// return and the newline after it, or at a carriage return alone.
bool finish_control_line(void) {
    bool after_return = false;  // a carriage return was just consumed
    for (;;) {
        if (after_return) {
            if (*cp != '\n')
                return true;  // the carriage return alone ended the line
        } else
            skip_rest_of_line();
        if (*cp == 0)
            return false;
        if (*cp == '\r') {
            cp++;
            after_return = true;
            continue;
        }
        if (cp < buffer_end) {
            cp++;
            return true;
        }
        if (read_count == 0)
            return false;
        fill_buffer();
        if (cp >= buffer_end)
            return false;
    }
}

// Handles the control line whose "#" is at cp.  Returns as
// finish_control_line does.
bool handle_control_line(void) {
    cp++;
    skip_blanks_and_tabs();
    if (buffer_end - cp < 512)
        fill_buffer();
    if (looking_at("pragma")) {
        cp += 6;
        handle_pragma_line();
    } else if (looking_at("ident"))
        cp += 5;
    else if (char_class[*cp] & DIGIT)
        read_line_number();
    else if (looking_at("line")) {
        cp += 4;
        skip_blanks_and_tabs();
        if (char_class[*cp] & DIGIT)
            read_line_number();
        else if (strict_level >= 2)
            report_warning("unrecognized control line\n");
    } else if (strict_level >= 2 && !at_line_end(cp))
        report_warning("unrecognized control line\n");
    return finish_control_line();
}

}  // namespace

unsigned char *cp;
unsigned char *buffer_end;
unsigned char *line_start;
int read_count = -1;
unsigned current_line;
const char *current_file;
const char *first_file;

void fill_buffer(void) {
    if (read_count == 0)
        return;
    // The data moves down by delta: the old end lands at the block start.
    uintptr_t delta = (uintptr_t)buffer_end - (uintptr_t)block_start;
    if (cp >= buffer_end)
        cp = block_start;
    else {
        size_t n = buffer_end - cp;
        unsigned char *s = block_start - n;
        assert(s >= buffer);
        memmove(s, cp, n);
        cp = s;
    }
    line_start = (unsigned char *)((uintptr_t)line_start - delta);
    if (feof(stdin))
        read_count = 0;
    else {
        read_count = (int)fread(block_start, 1, BLOCK, stdin);
        if (ferror(stdin)) {
            report_error("read error\n");
            exit(1);
        }
    }
    buffer_end = block_start + read_count;
    *buffer_end = '\n';
}

// Called with cp just past a newline character.  Stepping over the sentinel
// (cp beyond buffer_end) continues the current line in the next block; a
// real newline begins a new line, whose control lines are consumed here.
// On return cp equals buffer_end only at the end of the input.
void next_line(void) {
    for (;;) {
        if (cp >= buffer_end) {
            bool real = cp == buffer_end;  // a real newline ended the block
            fill_buffer();
            if (cp >= buffer_end) {
                cp = buffer_end;
                return;
            }
            if (!real)
                return;
        }
        current_line++;
        line_start = cp;
        skip_blanks_and_tabs();
        if (*cp != '#' || !handle_control_line())
            return;
    }
}

void finish_line_start(void) {
    skip_blanks_and_tabs();
    if (*cp == '#' && handle_control_line())
        next_line();
}

void initialize_input(int argc, char *argv[]) {
    static bool done;
    if (done)
        return;
    done = true;
    read_driver_options(argc, argv);
    cp = buffer_end = line_start = block_start;
    read_count = -1;
    current_line = 0;
    current_file = nullptr;
    fill_buffer();
    if (cp > buffer_end)
        cp = buffer_end;
    next_line();
}

unsigned char *place_text_before_cp(const unsigned char *text, unsigned long len) {
    unsigned long room = cp - buffer;
    if (len > room) {
        text += len - room;
        len = room;
    }
    memcpy(cp - len, text, len);
    return cp - len;
}
