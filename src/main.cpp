// The driver: selects the target record, reads the driver's options,
// compiles the translation unit and returns the exit status.  It owns the
// switches that the rest of the compiler reads, the null-check functions of
// "-n", and the echo of source lines into the output ("-g" with a prefix).
#include "ansic.h"

#include <cerrno>
#include <sys/stat.h>

#ifdef ANSIC_UNIT_TEST
#define main ansic_main
#endif

#ifndef ANSIC_VERSION
#define ANSIC_VERSION "0.1"
#endif

int debug_level;
int crossref;
int strict_level;
int print_decls;
int no_warnings;
float switch_density = 0.5f;
int error_limit = 20;
const char *line_prefix;
Symbol *null_check_function;
Symbol *pointer_check_function;

// Source-line echo state, used only by the two echo hooks.
static void (*saved_dbgline)(SourcePos *);
static void (*saved_dbgend)(SourcePos *, Symbol *, SourcePos **, Symbol **, void *);
static const char *echo_file_name;
static FILE *echo_file;
static unsigned echo_lines_read;
static unsigned echo_last_line;

// The output operand, or null for standard output.
static const char *output_name;

// Reads one line of the echoed file, printing it into the output when asked.
// A line longer than the read buffer is taken whole, so the count of lines
// read always matches the file's own lines; the file is a regular one, so
// the read ends.  Returns false at end of file or on a read error.
static bool read_echo_line(bool print) {
    char buf[512];
    bool any = false;
    while (fgets(buf, sizeof buf, echo_file) != nullptr) {
        size_t n = strlen(buf);
        if (print)
            print_to_output("%s%S", any ? "" : line_prefix, buf, (int)n);
        any = true;
        if (n > 0 && buf[n - 1] == '\n')
            return true;
    }
    return any && !ferror(echo_file);
}

// Opens a file named by a control line for echoing.  Only a regular file is
// read: a device such as /dev/zero never ends and a FIFO blocks the open.
static FILE *open_echo_file(const char *name) {
    struct stat st;
    if (stat(name, &st) != 0 || !S_ISREG(st.st_mode))
        return nullptr;
    return fopen(name, "r");
}

static void echo_source_line(SourcePos *pos) {
    if (pos->file != nullptr && pos->file != echo_file_name) {
        if (echo_file != nullptr)
            fclose(echo_file);
        echo_file_name = pos->file;
        echo_file = open_echo_file(pos->file);
        echo_lines_read = 0;
        echo_last_line = 0;
    }
    if (pos->line != echo_last_line && echo_file != nullptr) {
        if (echo_lines_read > pos->line) {
            rewind(echo_file);
            echo_lines_read = 0;
        }
        while (echo_lines_read < pos->line) {
            if (!read_echo_line(echo_lines_read + 1 == pos->line)) {
                fclose(echo_file);
                echo_file = nullptr;
                break;
            }
            echo_lines_read++;
        }
    }
    echo_last_line = pos->line;
    if (saved_dbgline != nullptr)
        saved_dbgline(pos);
}

static void finish_source_echo(SourcePos *end, Symbol *first, SourcePos **positions,
                               Symbol **symbols, void *unused) {
    if (saved_dbgend != nullptr)
        saved_dbgend(end, first, positions, symbols, unused);
    if (echo_file != nullptr) {
        fclose(echo_file);
        echo_file = nullptr;
    }
}

// A flag option sets its flag to the low bit of the character behind its
// "=": "1" sets it, "0" and the end of the argument clear it.
static unsigned flag_bit(const char *arg, int len) {
    return (unsigned char)arg[len] & 1;
}

// Whether the file `name' is the input file (standard input when `input'
// is null or "-"), compared by device and inode.  A file that does not
// exist yet is not.
static bool is_input_file(const char *input, const char *name) {
    struct stat in, out;
    if (stat(name, &out) != 0)
        return false;
    if (input == nullptr || strcmp(input, "-") == 0 ? fstat(fileno(stdin), &in) != 0
                                                     : stat(input, &in) != 0)
        return false;
    return in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

// Refuses, before anything is opened for writing, an output operand or an
// "-errout=" file that names the input file: opening it would truncate the
// source before it is read.
static void refuse_writing_input(int argc, char *argv[]) {
    const char *operand[2] = {nullptr, nullptr};
    int operands = 0;
    for (int i = 1; i < argc && operands < 2; i++)
        if (argv[i][0] != '-' || strcmp(argv[i], "-") == 0)
            operand[operands++] = argv[i];
    const char *output = operand[1];
    if (output != nullptr && strcmp(output, "-") != 0 && is_input_file(operand[0], output)) {
        print_to_stream(stderr, "%s: can't write `%s': it is the input file\n", argv[0], output);
        exit(1);
    }
    for (int i = 1; i < argc; i++)
        if (strncmp(argv[i], "-errout=", 8) == 0 && is_input_file(operand[0], argv[i] + 8)) {
            print_to_stream(stderr, "%s: can't write errors to `%s': it is the input file\n",
                            argv[0], argv[i] + 8);
            exit(1);
        }
}

// The row of targetflags whose option begins arg, or null.
static const TargetFlag *flag_option(const char *arg) {
    for (const TargetFlag &f : targetflags)
        if (strncmp(arg, f.option, strlen(f.option)) == 0)
            return &f;
    return nullptr;
}

void read_driver_options(int argc, char *argv[]) {
    static bool done;
    if (done)
        return;
    done = true;
    initialize_types(argc, argv);
    refuse_writing_input(argc, argv);
    const char *input = nullptr, *output = nullptr;
    int operands = 0;
    bool hooked = false;
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        if (strcmp(arg, "-g") == 0 || strcmp(arg, "-g2") == 0)
            debug_level = 2;
        else if (strncmp(arg, "-g", 2) == 0) {
            debug_level = atoi(arg + 2);
            if (const char *comma = strchr(arg, ',')) {
                line_prefix = comma + 1;
                if (debug_level == 0)
                    debug_level = 1;
                if (!hooked) {
                    hooked = true;
                    saved_dbgline = IR->dbgline;
                    saved_dbgend = IR->dbgend;
                    IR->dbgline = echo_source_line;
                    IR->dbgend = finish_source_echo;
                }
            }
        } else if (strcmp(arg, "-x") == 0)
            crossref++;
        else if (strcmp(arg, "-A") == 0)
            strict_level++;
        else if (strcmp(arg, "-P") == 0)
            print_decls++;
        else if (strcmp(arg, "-w") == 0)
            no_warnings++;
        else if (strcmp(arg, "-v") == 0)
            print_to_stream(stderr, "%s %s\n", argv[0], ANSIC_VERSION);
        else if (strncmp(arg, "-s", 2) == 0)
            switch_density = (float)strtod(arg + 2, nullptr);
        else if (strncmp(arg, "-errout=", 8) == 0) {
            FILE *f = fopen(arg + 8, "w");
            if (f == nullptr) {
                print_to_stream(stderr, "%s: can't write errors to `%s'\n", argv[0], arg + 8);
                exit(1);
            }
            fclose(f);
            FILE *reopened = freopen(arg + 8, "w", stderr);
            assert(reopened);
            (void)reopened;
        } else if (strncmp(arg, "-e", 2) == 0) {
            long n = strtol(arg + 2, nullptr, 0);
            if (n > 0)
                error_limit = n > 0x7fffffff ? 0x7fffffff : (int)n;
        } else if (const TargetFlag *f = flag_option(arg))
            f->set(IR, flag_bit(arg, (int)strlen(f->option)));
        else if (arg[0] != '-' || strcmp(arg, "-") == 0) {
            if (operands == 0)
                input = arg;
            else if (operands == 1)
                output = arg;
            operands++;
        }
    }
    if (input != nullptr && strcmp(input, "-") != 0 && freopen(input, "r", stdin) == nullptr) {
        print_to_stream(stderr, "%s: can't read `%s'\n", argv[0], input);
        exit(1);
    }
    if (output != nullptr && strcmp(output, "-") != 0) {
        if (freopen(output, "w", stdout) == nullptr) {
            print_to_stream(stderr, "%s: can't write `%s'\n", argv[0], output);
            exit(1);
        }
        output_name = output;
    }
}

// Declares a checking function of "-n": an old-style function returning a
// pointer to void, defined elsewhere.
static Symbol *declare_check_function(const char *name, int len) {
    Symbol *p = install_symbol(intern_string(name, len), &globals_table, GLOBAL, ARENA_PERM);
    p->type = function_type(voidptrtype, nullptr, 1);
    p->sclass = EXTERN;
    IR->namesymbol(p);
    return p;
}

static void null_check_option(const char *arg) {
    const char *names = arg + 2;
    if (*names == 0) {
        if (null_check_function == nullptr)
            null_check_function = declare_check_function("_YYnull", 7);
    } else if (const char *comma = strchr(names, ',')) {
        pointer_check_function = declare_check_function(comma + 1, (int)strlen(comma + 1));
        null_check_function = declare_check_function(names, (int)(comma - names));
    } else
        null_check_function = declare_check_function(names, (int)strlen(names));
}

static void visit_file_scope_symbol(Symbol *p, void *datum) {
    Symbol **first = (Symbol **)datum;
    if (*first == nullptr && p->sclass != 0 && p->sclass != TYPEDEF)
        *first = p;
    if ((p->sclass == TYPEDEF || p->sclass == 0) && IR->dbgtype != nullptr)
        IR->dbgtype(p);
}

static void end_of_unit_debug_calls(void) {
    Symbol *first = nullptr;
    for_each_symbol_at_level(types_table, GLOBAL, visit_file_scope_symbol, &first);
    for_each_symbol_at_level(identifiers_table, GLOBAL, visit_file_scope_symbol, &first);
    SourcePos end = {first_file, 0, current_line};
    if ((debug_level > 2 || crossref) && IR->dbgend != nullptr)
        IR->dbgend(&end, first, (SourcePos **)list_to_vector(&locus_positions, ARENA_PERM),
                   (Symbol **)list_to_vector(&locus_symbols, ARENA_PERM), nullptr);
    else if (IR->dbgend != nullptr)
        IR->dbgend(&end, nullptr, nullptr, nullptr, nullptr);
}

// Selects the record named by the last "-target=" argument, reading a
// backslash in the name as a slash.
static void select_target(int argc, char *argv[]) {
    char *arg = nullptr;
    for (int i = argc - 1; i > 0; i--)
        if (strncmp(argv[i], "-target=", 8) == 0) {
            arg = argv[i];
            break;
        }
    if (arg != nullptr) {
        char *backslash = strchr(arg, '\\');
        if (backslash != nullptr)
            *backslash = '/';
        for (TargetBinding *b = targets; b->name != nullptr && b->record != nullptr; b++)
            if (strcmp(arg + 8, b->name) == 0) {
                IR = b->record;
                break;
            }
        if (backslash != nullptr)
            *backslash = '\\';
    }
    if (IR == nullptr) {
        print_to_stream(stderr, "%s: unknown target", argv[0]);
        if (arg != nullptr)
            print_to_stream(stderr, " `%s'", arg + 8);
        print_to_stream(stderr, "; must specify one of\n");
        for (TargetBinding *b = targets; b->name != nullptr; b++)
            print_to_stream(stderr, "\t-target=%s\n", b->name);
        exit(1);
    }
}

// Flushes and closes the output once all of it has been handed to the
// stream: a failed write (a full disk, a closed descriptor) or close loses
// the assembly, so it is reported, once, and fails the run.
static bool close_output(const char *program) {
    bool failed = fflush(stdout) != 0 || ferror(stdout);
    // A closed descriptor that nothing was written to loses nothing.
    errno = 0;
    if (fclose(stdout) != 0 && !(errno == EBADF && !failed))
        failed = true;
    if (failed) {
        if (output_name != nullptr)
            print_to_stream(stderr, "%s: can't write `%s'\n", program, output_name);
        else
            print_to_stream(stderr, "%s: can't write standard output\n", program);
    }
    return !failed;
}

int main(int argc, char *argv[]) {
    select_target(argc, argv);
    initialize_front_end(argc, argv);
    t = next_token();
    IR->progbeg(argc, argv);
    for (int i = 1; i < argc; i++)
        if (strncmp(argv[i], "-n", 2) == 0)
            null_check_option(argv[i]);
        else {
            profiling_option(argv[i]);
            tracing_option(argv[i]);
        }
    if (debug_level && IR->dbginit != nullptr)
        IR->dbginit(first_file, argc, argv);
    parse_translation_unit();
    if (events.unit_end != nullptr)
        apply_event_hooks(events.unit_end, nullptr, nullptr);
    memset(&events, 0, sizeof events);
    if (debug_level || crossref)
        end_of_unit_debug_calls();
    finalize_unit();
    IR->progend();
    output_flush();
    bool written = close_output(argv[0]);
    arena_free_all(ARENA_PERM);
    return errcnt > 0 || !written;
}
