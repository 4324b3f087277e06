// The formatter.  Every text the compiler writes goes through format_core,
// with the compiler's own directives: %t types in words, %k token names, %w
// source positions, %S counted strings, %I indentation, plus the usual
// integer, pointer, character, string and floating directives.  Output goes
// to a C stdio stream, to standard output through the output buffer, or into
// a caller's buffer.
#include "ansic.h"

OutputBuffer output_buffer;

namespace {

// Large enough that writes to stdout come in few calls, small beside the
// compiler's other memory.
char output_text[64 * 1024];

// Where the formatter writes: a stream, or a NUL-terminated buffer that is
// either bounded (truncating) or grown as needed.
struct Sink {
    FILE *f;
    char *buf;
    size_t len;
    size_t cap;
    bool grows;
};

// The buffer of format_to_interned_string: 1024 bytes to start with, grown
// when a text does not fit, so that long names are never cut short.
char *intern_buffer;
size_t intern_capacity;

void put(Sink &s, const char *p, size_t n) {
    if (s.f == stdout) {
        output_write(p, n);
        return;
    }
    if (s.f != nullptr) {
        fwrite_unlocked(p, 1, n, s.f);
        return;
    }
    if (s.len + n + 1 > s.cap) {
        if (s.grows) {
            size_t cap = s.cap;
            while (s.len + n + 1 > cap)
                cap *= 2;
            char *buf = (char *)realloc(s.buf, cap);
            if (buf == nullptr) {
                report_error("insufficient memory\n");
                exit(1);
            }
            intern_buffer = s.buf = buf;
            intern_capacity = s.cap = cap;
        } else
            n = s.cap - 1 - s.len;
    }
    memcpy(s.buf + s.len, p, n);
    s.len += n;
    s.buf[s.len] = 0;
}

void putch(Sink &s, char c) {
    if (s.f == stdout)
        output_char(c);
    else if (s.f != nullptr)
        putc_unlocked(c, s.f);
    else
        put(s, &c, 1);
}

// Writes the digits of n in base 8, 10 or 16, with a "-" before them when
// negative is set, so that they end at end, and returns their start: at
// most 12 bytes.
inline char *put_digits(char *end, unsigned n, unsigned base, bool negative) {
    char *p = end;
    do
        *--p = "0123456789abcdef"[n % base];
    while ((n /= base) != 0);
    if (negative)
        *--p = '-';
    return p;
}

void put_unsigned(Sink &s, unsigned n, unsigned base, bool negative) {
    char buf[12];
    char *p = put_digits(buf + sizeof buf, n, base, negative);
    put(s, p, buf + sizeof buf - p);
}

void put_pointer(Sink &s, void *ptr) {
    if (ptr == nullptr) {
        putch(s, '0');
        return;
    }
    char buf[40];
    char *p = buf + sizeof buf;
    unsigned long long n = (unsigned long long)(uintptr_t)ptr;
    do
        *--p = "0123456789abcdef"[n & 0xf];
    while ((n >>= 4) != 0);
    *--p = 'x';
    *--p = '0';
    put(s, p, buf + sizeof buf - p);
}

// Copies the text up to the next directive or the end of fmt straight into
// the output buffer and returns where it stopped.  The runs are a few bytes
// long, so they are copied as they are scanned, with the buffer's ends held
// in locals.
const char *put_output_text(const char *fmt) {
    char *out = output_buffer.next;
    char *end = output_buffer.end;
    char c;
    while ((c = *fmt) != 0 && c != '%') {
        if (out == end) {
            output_buffer.next = out;
            output_write_slow(fmt, 1);
            out = output_buffer.next;
            end = output_buffer.end;
        } else
            *out++ = c;
        fmt++;
    }
    output_buffer.next = out;
    return fmt;
}

// One directive, c, with its arguments taken from *ap.
void put_directive(Sink &s, int c, va_list *ap) {
    switch (c) {
    case 'd':
    case 'D': {
        int n = va_arg(*ap, int);
        put_unsigned(s, n < 0 ? 0u - (unsigned)n : (unsigned)n, 10, n < 0);
        break;
    }
    case 'u':
    case 'U':
        put_unsigned(s, va_arg(*ap, unsigned), 10, false);
        break;
    case 'x':
    case 'X':
        put_unsigned(s, va_arg(*ap, unsigned), 16, false);
        break;
    case 'o':
        put_unsigned(s, va_arg(*ap, unsigned), 8, false);
        break;
    case 'L':
    case 'Q': {
        // The values of 64-bit constants: long long, unsigned long long.
        char buf[24];
        int n = c == 'L' ? snprintf(buf, sizeof buf, "%lld", va_arg(*ap, long long))
                         : snprintf(buf, sizeof buf, "%llu", va_arg(*ap, unsigned long long));
        put(s, buf, n);
        break;
    }
    case 'p':
        put_pointer(s, va_arg(*ap, void *));
        break;
    case 'c':
        putch(s, (char)va_arg(*ap, int));
        break;
    case 's': {
        const char *str = va_arg(*ap, const char *);
        put(s, str, strlen(str));
        break;
    }
    case 'S': {
        const char *str = va_arg(*ap, const char *);
        int n = va_arg(*ap, int);
        if (str != nullptr && n > 0)
            put(s, str, n);
        break;
    }
    case 'e':
    case 'f':
    case 'g': {
        // Large enough for any double in any of the three forms.
        char buf[512];
        char conversion[3] = {'%', (char)c, 0};
        int n = snprintf(buf, sizeof buf, conversion, va_arg(*ap, double));
        put(s, buf, n < (int)sizeof buf ? n : sizeof buf - 1);
        break;
    }
    case 'I':
        for (int n = va_arg(*ap, int); n > 0; n--)
            putch(s, ' ');
        break;
    case 'k': {
        int tok = va_arg(*ap, int);
        assert(token_names[tok & 0177]);
        const char *name = token_names[tok & 0177];
        put(s, name, strlen(name));
        break;
    }
    case 't': {
        Type *ty = va_arg(*ap, Type *);
        assert(s.f);
        print_type_words(ty ? ty : voidtype, s.f);
        break;
    }
    case 'w': {
        SourcePos *pos = va_arg(*ap, SourcePos *);
        if (pos->file != nullptr && *pos->file) {
            put(s, pos->file, strlen(pos->file));
            putch(s, ':');
        }
        int n = (int)pos->line;
        put_unsigned(s, n < 0 ? 0u - (unsigned)n : (unsigned)n, 10, n < 0);
        break;
    }
    default:
        putch(s, (char)c);
        break;
    }
}

void format(Sink &s, const char *fmt, va_list *ap) {
    while (*fmt) {
        if (*fmt != '%') {
            const char *run = fmt;
            while (*fmt && *fmt != '%')
                fmt++;
            put(s, run, fmt - run);
            continue;
        }
        int c = fmt[1];
        if (c == 0)
            return;
        fmt += 2;
        put_directive(s, c, ap);
    }
}

// Digits of an unsigned value in base 8, 10 or 16 straight into the output
// buffer.
inline void output_unsigned(unsigned n, unsigned base, bool negative) {
    char buf[12];
    char *p = put_digits(buf + sizeof buf, n, base, negative);
    output_write(p, buf + sizeof buf - p);
}

// print_to_output's formatter, which writes nearly all of the compiler's
// text: literal runs, names and numbers go straight into the output
// buffer, and the rarer directives take format's way.
void format_output(const char *fmt, va_list *ap) {
    for (;;) {
        fmt = put_output_text(fmt);
        int c = *fmt == 0 ? 0 : fmt[1];
        if (c == 0)
            return;
        fmt += 2;
        switch (c) {
        case 'd':
        case 'D': {
            int n = va_arg(*ap, int);
            output_unsigned(n < 0 ? 0u - (unsigned)n : (unsigned)n, 10, n < 0);
            break;
        }
        case 'u':
        case 'U':
            output_unsigned(va_arg(*ap, unsigned), 10, false);
            break;
        case 'x':
        case 'X':
            output_unsigned(va_arg(*ap, unsigned), 16, false);
            break;
        case 's':
            output_string(va_arg(*ap, const char *));
            break;
        case '%':
            output_char('%');
            break;
        default: {
            Sink s = {stdout, nullptr, 0, 0, false};
            put_directive(s, c, ap);
            break;
        }
        }
    }
}

}  // namespace

void output_flush() {
    if (output_buffer.end == nullptr)
        return;
    if (output_buffer.next != output_text)
        fwrite_unlocked(output_text, 1, output_buffer.next - output_text, stdout);
    output_buffer.next = output_text;
}

// The first write sets the buffer up and has it flushed at exit, since a
// fatal error leaves through exit(); a text too large for the buffer's room
// empties it and goes on.
void output_write_slow(const char *p, size_t n) {
    if (output_buffer.end == nullptr) {
        output_buffer.next = output_text;
        output_buffer.end = output_text + sizeof output_text;
        atexit(output_flush);
    }
    if (n >= (size_t)(output_buffer.end - output_buffer.next)) {
        fwrite_unlocked(output_text, 1, output_buffer.next - output_text, stdout);
        output_buffer.next = output_text;
        if (n >= sizeof output_text) {
            fwrite_unlocked(p, 1, n, stdout);
            return;
        }
    }
    memcpy(output_buffer.next, p, n);
    output_buffer.next += n;
}

void output_decimal(long long n) {
    char buf[24];
    char *p = put_decimal(buf + sizeof buf, n);
    output_write(p, buf + sizeof buf - p);
}

void output_hex(unsigned n) {
    char buf[12];
    char *p = put_digits(buf + sizeof buf, n, 16, false);
    output_write(p, buf + sizeof buf - p);
}

void output_byte_lines(const char *directive, int n, const char *s) {
    size_t len = strlen(directive);
    if (len + 4 <= OUTPUT_BLOCK) {
        // The directive stays in a line of its own, padded for
        // output_short, and each byte's digits and newline go after it.
        char line[OUTPUT_BLOCK] = {};
        memcpy(line, directive, len);
        for (int i = 0; i < n; i++) {
            unsigned b = (unsigned char)s[i];
            char *p = line + len;
            if (b >= 100)
                *p++ = (char)('0' + b / 100);
            if (b >= 10)
                *p++ = (char)('0' + b / 10 % 10);
            *p++ = (char)('0' + b % 10);
            *p++ = '\n';
            output_short(line, p - line);
        }
        return;
    }
    for (int i = 0; i < n; i++) {
        output_write(directive, len);
        char digits[4];
        digits[3] = '\n';
        char *p = put_digits(digits + 3, (unsigned char)s[i], 10, false);
        output_write(p, digits + sizeof digits - p);
    }
}

void format_core(FILE *f, char *buffer, const char *fmt, va_list ap) {
    va_list aq;
    va_copy(aq, ap);
    if (f == stdout)
        format_output(fmt, &aq);
    else if (f != nullptr) {
        Sink s = {f, nullptr, 0, 0, false};
        format(s, fmt, &aq);
    } else {
        // A caller's buffer holds 1024 bytes; the text is cut to fit.
        Sink s = {nullptr, buffer, 0, 1024, false};
        buffer[0] = 0;
        format(s, fmt, &aq);
    }
    va_end(aq);
}

void print_to_stream(FILE *f, const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    format_core(f, nullptr, fmt, ap);
    va_end(ap);
}

void print_to_output(const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    format_output(fmt, &ap);
    va_end(ap);
}

const char *format_to_interned_string(const char *fmt, ...) {
    if (intern_buffer == nullptr) {
        intern_capacity = 1024;
        intern_buffer = (char *)malloc(intern_capacity);
        if (intern_buffer == nullptr) {
            report_error("insufficient memory\n");
            exit(1);
        }
    }
    Sink s = {nullptr, intern_buffer, 0, intern_capacity, true};
    intern_buffer[0] = 0;
    va_list ap;
    va_start(ap, fmt);
    format(s, fmt, &ap);
    va_end(ap);
    return intern_string(s.buf, (int)s.len);
}
