// Statements, switch dispatch and function definitions, seen from the
// target.  Each case compiles a small unit in a child process with the null
// target's record turned into a recorder: its `function` runs both code-list
// walks and every forest, table entry and local reaches the trace, which the
// child writes to standard error together with any diagnostic.  Labels,
// generated statics and temporaries are renamed in order of appearance
// (L1, T1, t1, g1), so the expected traces do not depend on numbering.
#include "ansic.h"
#include "fixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

// The child process in record calls this the way a system would call main, and its return value
// becomes the child's exit status.
int ansic_main(int argc, char *argv[]);

namespace {

// Generated symbols are named by kind and number, so that a copy of a
// symbol (the caller's form of a hidden parameter) gets the same name.
std::map<std::string, std::string> names;
// Maps a symbol made by the address hook to its base symbol and byte offset. The key is the
// symbol's pointer, so record_address has to run before the symbol is first printed.
std::map<Symbol *, std::pair<Symbol *, int>> derived;
// One counter for each kind of generated name. Nothing resets them or the two maps: they change in
// the forked child alone, so the parent's copies stay empty and each trace starts again at L1.
int nlabels, nstatics, ntemps, ngenerated;

// Gives the stable text for a symbol. A derived symbol is its base plus an offset, a constant or a
// user's name prints as it is, and the rest get a letter and a number on first sight. Callers
// print in trace order, so a label that is first seen as a jump target gets its number there,
// ahead of its own LABELV line.
std::string symbol_text(Symbol *p) {
    if (p == nullptr)
        return "?";
    // Derived symbols are looked up before anything else, so that they show their base and not a
    // name of their own. The call recurses, so a base that is itself derived works too.
    auto d = derived.find(p);
    if (d != derived.end()) {
        int n = d->second.second;
        // A negative number brings its own sign, so a plus is added for the others: base T1 with
        // -4 prints T1-4, with 4 it prints T1+4.
        return symbol_text(d->second.first) + (n >= 0 ? "+" : "") + std::to_string(n);
    }
    // Labels go on to be renamed whether or not they are marked generated. That is why the labels
    // one and two of a goto test show up as numbers.
    if (p->scope == CONSTANTS || (p->scope != LABELS && !p->generated))
        return p->name;
    // The order of the tests matters: a symbol marked temporary gets t whatever its scope, and a
    // generated symbol that is neither label, temporary nor global ends up as g, as the switch
    // selector's register and the hidden result pointer do.
    const char *kind = p->scope == LABELS ? "L"
                       : p->temporary     ? "t"
                       : p->scope == GLOBAL ? "T"
                                            : "g";
    // The kind is part of the key, so a label and a static that carry the same number in the
    // compiler keep separate entries.
    std::string key = std::string(kind) + p->name;
    auto it = names.find(key);
    if (it != names.end())
        return it->second;
    // Counters are raised before use, so numbers start at 1. The letter picks the counter, so L,
    // T, t and g run independently.
    int n = *kind == 'L' ? ++nlabels : *kind == 't' ? ++ntemps : *kind == 'T' ? ++nstatics
                                                                              : ++ngenerated;
    return names[key] = std::string(kind).append(std::to_string(n));
}

// Prints a tree as operator(kid,kid) followed by the symbol where there is one. Shared nodes are
// written out again at each use, so a trace line shows a tree even where the forest holds a dag.
std::string node_text(Node *p) {
    // Inline assembly is caught before operator_name is asked: its operator is the otherwise
    // unused pairing of CVC with V, and its text is the name of the first symbol.
    if (p->op == CVC + V)
        return std::string("ASM ") + p->syms[0]->name;
    std::string s = operator_name(p->op);
    if (p->kids[0] != nullptr) {
        s += '(';
        s += node_text(p->kids[0]);
        // The second kid is looked at only when there is a first one.
        if (p->kids[1] != nullptr) {
            s += ',';
            s += node_text(p->kids[1]);
        }
        s += ')';
    }
    // generic drops the type and size from the operator, so one test covers CNSTI4 and CNSTU4
    // alike. Comparisons print their symbol because it is the label they branch to. The range test
    // relies on the six comparison operators being numbered in a row from EQ to NE.
    int g = generic(p->op);
    if (g == CNST || g == ADDRG || g == ADDRF || g == ADDRL || g == LABEL ||
        (g >= EQ && g <= NE))
        s.append(" ").append(symbol_text(p->syms[0]));
    return s;
}

const char *class_name(int sclass) {
    switch (sclass) {
    case AUTO: return "auto";
    case REGISTER: return "register";
    case STATIC: return "static";
    case EXTERN: return "extern";
    default: return "?";
    }
}

// print_type_words can only write to a FILE, so the words are collected in a stream that lives in
// memory.
std::string type_text(Type *ty) {
    char *text = nullptr;
    size_t size = 0;
    FILE *f = open_memstream(&text, &size);
    print_type_words(ty, f);
    // Closing comes before the string is built: text and size are brought up to date by a flush or
    // a close. The buffer outlives the stream and has to be freed here.
    fclose(f);
    std::string s(text, size);
    free(text);
    return s;
}

// Used for parameters and locals alike, giving name:type:class, with a last mark on a structure
// parameter that is passed by address.
std::string parameter_text(Symbol *p) {
    std::string s = symbol_text(p) + ":" + type_text(p->type) + ":" + class_name(p->sclass);
    if (p->structarg)
        s += ":structarg";
    return s;
}

// Standard error is the trace file in the child. Sharing it with the diagnostics keeps a warning
// at the place in the trace where it was issued.
void print_line(const std::string &s) { fprintf(stderr, "%s\n", s.c_str()); }

// The vector ends with a null pointer. An empty one gives the bare word, which is why a function
// without parameters shows caller and callee alone on their lines.
std::string vector_text(const char *what, Symbol *v[]) {
    std::string s = what;
    for (int i = 0; v[i] != nullptr; i++) {
        s += ' ';
        s += parameter_text(v[i]);
    }
    return s;
}

// Replaces the null target's function hook. The parameters are printed before the walks, with the
// storage classes they have on entry. The walks must keep their order: generate_code_list prepares
// the code list and announces the locals, and emitcode then sends the finished forests and tables
// out.
void record_function(Symbol *f, Symbol *caller[], Symbol *callee[], int ncalls) {
    print_line(std::string("function ") + f->name + " ncalls=" + std::to_string(ncalls));
    print_line(vector_text("caller", caller));
    print_line(vector_text("callee", callee));
    generate_code_list(caller, callee);
    emitcode();
    print_line("end");
}

void record_local(Symbol *p) { print_line(std::string("local ").append(parameter_text(p))); }

// Roots are chained through link, one line each. The indent of two spaces sets them apart from the
// local lines, which LocalsAreOrderedByWeight uses to find the end of the locals.
void record_forest(Node *forest) {
    for (Node *p = forest; p != nullptr; p = p->link)
        print_line(std::string("  ").append(node_text(p)));
}

// Marks the start of a switch table; its entries follow as indented address lines from
// record_defaddress.
void record_global(Symbol *p) { print_line(std::string("global ").append(symbol_text(p))); }

void record_defaddress(Symbol *p) { print_line(std::string("  address ").append(symbol_text(p))); }

// Writes nothing to the trace; it notes that q stands for p plus n bytes, so that symbol_text can
// later print a table base such as T1-4.
void record_address(Symbol *q, Symbol *p, int n) { derived[q] = {p, n}; }

void record_funcend(Symbol *f, int line) {
    print_line(std::string("dbgfuncend ") + f->name + " " + std::to_string(line));
}

// Hands the forest back unchanged, so that what reaches record_forest is what the front end built,
// with no target rewriting in between.
Node *keep_forest(Node *forest) { return forest; }

// How the target takes structures. Both default to false, which means a hidden pointer parameter
// for a structure result and passing by address for a structure argument.
struct Flags {
    bool wants_callb = false;
    bool wants_argb = false;
};

// Compiles source with the recorder and returns the trace and the status.
std::pair<std::string, int> record(const char *source, std::vector<std::string> options = {},
                                   Flags flags = {}) {
    // The name must be a writable array, since mkstemps replaces the six X in place. The 2 passed
    // with it is the length of .c, which is left alone.
    char input[] = "/tmp/stmt_test_XXXXXX.c";
    int fd = mkstemps(input, 2);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, source, strlen(source)), (ssize_t)strlen(source));
    close(fd);
    char trace[] = "/tmp/stmt_trace_XXXXXX";
    int tfd = mkstemp(trace);
    EXPECT_GE(tfd, 0);
    // Text still buffered at the fork would exist in both processes and could be written twice,
    // the child's copy landing in the trace.
    output_flush();
    fflush(stdout);
    fflush(stderr);
    // A separate process lets the child overwrite the hooks in nullIR, the name maps and the
    // compiler's globals without touching the next test, and turns a crash into a failed status
    // instead of the end of the test run.
    pid_t pid = fork();
    if (pid == 0) {
        dup2(tfd, 2);
        int null = open("/dev/null", O_WRONLY);
        // The compiler's normal output is thrown away, so that it does not mix with the test
        // runner's own report.
        dup2(null, 1);
        nullIR.wants_dag = 1;  // forests keep their shared nodes, as built
        nullIR.wants_callb = flags.wants_callb;
        nullIR.wants_argb = flags.wants_argb;
        // The hooks have to be in place before ansic_main runs, because -target=null makes it
        // generate code through this record.
        nullIR.function = record_function;
        nullIR.local = record_local;
        nullIR.emitforest = record_forest;
        nullIR.genforest = keep_forest;
        nullIR.global = record_global;
        nullIR.defaddress = record_defaddress;
        nullIR.address = record_address;
        nullIR.dbgfuncend = record_funcend;
        // The first entry fills the place of the program name. Options go before the input file,
        // which comes last.
        std::vector<std::string> args = {"ansic", "-target=null"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(input);
        // These pointers reach into the strings of args, so args must not be changed after this
        // loop.
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        // The closing null is not counted in argc, which is taken from args.
        argv.push_back(nullptr);
        fixture::start_fresh_unit();
        int status = ansic_main((int)args.size(), argv.data());
        // _exit skips the usual flushing and the exit handlers that the child inherited from the
        // test program, so the stream is flushed by hand.
        fflush(stderr);
        _exit(status);
    }
    int status = 0;
    // The trace is read only after the child has ended. Because it goes to a file and not a pipe,
    // a long trace cannot block the child while the parent waits.
    waitpid(pid, &status, 0);
    std::string text;
    char buf[4096];
    // The child's standard error shares its file offset with tfd, which therefore stands at the
    // end of the trace. Without the rewind the read would return nothing.
    lseek(tfd, 0, SEEK_SET);
    for (ssize_t n; (n = read(tfd, buf, sizeof buf)) > 0;)
        text.append(buf, n);
    close(tfd);
    unlink(trace);
    unlink(input);
    // A child ended by a signal gives -1, a value no exit status can have, so it fails a check for
    // 0.
    return {text, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// For units that must compile. A bad status is reported with the trace, but the text is still
// returned and compared, so a failing test shows both differences.
std::string trace_of(const char *source, std::vector<std::string> options = {},
                     Flags flags = {}) {
    auto [text, status] = record(source, options, flags);
    EXPECT_EQ(status, 0) << text;
    return text;
}

// ---------------------------------------------------------------- switches

TEST(Switch, ThreeCasesAreEqualityTests) {
    // The three values fill their span completely, yet they are tested one by one; four in a row,
    // as in the table tests below, make a table. Each return jumps to the label at the function's
    // end except the last, which falls into it.
    EXPECT_EQ(trace_of("int f(int x)\n"
                       "{\n"
                       "\tswitch (x) {\n"
                       "\tcase 1: return 10;\n"
                       "\tcase 2: return 20;\n"
                       "\tcase 3: return 30;\n"
                       "\t}\n"
                       "\treturn 0;\n"
                       "}\n"),
              "function f ncalls=0\n"
              "caller x:int:auto\n"
              "callee x:int:auto\n"
              "  EQI4(INDIRI4(ADDRFP4 x),CNSTI4 1) L1\n"
              "  EQI4(INDIRI4(ADDRFP4 x),CNSTI4 2) L2\n"
              "  EQI4(INDIRI4(ADDRFP4 x),CNSTI4 3) L3\n"
              "  JUMPV(ADDRGP4 L4)\n"
              "  LABELV L1\n"
              "  RETI4(CNSTI4 10)\n"
              "  JUMPV(ADDRGP4 L5)\n"
              "  LABELV L2\n"
              "  RETI4(CNSTI4 20)\n"
              "  JUMPV(ADDRGP4 L5)\n"
              "  LABELV L3\n"
              "  RETI4(CNSTI4 30)\n"
              "  JUMPV(ADDRGP4 L5)\n"
              "  LABELV L4\n"
              "  RETI4(CNSTI4 0)\n"
              "  LABELV L5\n"
              "end\n");
}

// The table symbol is moved back by the lowest case times the entry size, so the selector needs no
// subtraction: 1 shifted left by 2 is 4, and T1-4+4 is the first entry, while 10 gives 40-4 = 36,
// the tenth. Values outside 1 to 10 go to the default label.
TEST(Switch, DenseRunIsOneTableWithBothBoundsTested) {
    EXPECT_EQ(trace_of("int f(int x)\n"
                       "{\n"
                       "\tswitch (x) {\n"
                       "\tcase 1: case 2: case 3: case 4: case 5:\n"
                       "\tcase 6: case 7: case 8: case 9: case 10:\n"
                       "\t\treturn 1;\n"
                       "\t}\n"
                       "\treturn 0;\n"
                       "}\n"),
              "function f ncalls=0\n"
              "caller x:int:auto\n"
              "callee x:int:auto\n"
              "  LTI4(INDIRI4(ADDRFP4 x),CNSTI4 1) L1\n"
              "  GTI4(INDIRI4(ADDRFP4 x),CNSTI4 10) L1\n"
              "  JUMPV(INDIRP4(ADDP4(LSHI4(INDIRI4(ADDRFP4 x),CNSTI4 2),ADDRGP4 T1-4)))\n"
              "global T1\n"
              "  address L2\n"
              "  address L2\n"
              "  address L2\n"
              "  address L2\n"
              "  address L2\n"
              "  address L2\n"
              "  address L2\n"
              "  address L2\n"
              "  address L2\n"
              "  address L2\n"
              "  LABELV L2\n"
              "  RETI4(CNSTI4 1)\n"
              "  JUMPV(ADDRGP4 L3)\n"
              "  LABELV L1\n"
              "  RETI4(CNSTI4 0)\n"
              "  LABELV L3\n"
              "end\n");
}

// Five values over a span of 1000 are far too sparse for one table, so 1 to 4 get a table and 1000
// stands alone. Below 1 nothing is left to try and control goes to the default; above 4 it goes to
// L2, where 1000 is tested.
TEST(Switch, TableAndSingleTest) {
    EXPECT_EQ(trace_of("int f(int x)\n"
                       "{\n"
                       "\tswitch (x) {\n"
                       "\tcase 1: return 1;\n"
                       "\tcase 2: return 2;\n"
                       "\tcase 3: return 3;\n"
                       "\tcase 4: return 4;\n"
                       "\tcase 1000: return 5;\n"
                       "\t}\n"
                       "\treturn 0;\n"
                       "}\n"),
              "function f ncalls=0\n"
              "caller x:int:auto\n"
              "callee x:int:auto\n"
              "  LTI4(INDIRI4(ADDRFP4 x),CNSTI4 1) L1\n"
              "  GTI4(INDIRI4(ADDRFP4 x),CNSTI4 4) L2\n"
              "  JUMPV(INDIRP4(ADDP4(LSHI4(INDIRI4(ADDRFP4 x),CNSTI4 2),ADDRGP4 T1-4)))\n"
              "global T1\n"
              "  address L3\n"
              "  address L4\n"
              "  address L5\n"
              "  address L6\n"
              "  LABELV L2\n"
              "  EQI4(INDIRI4(ADDRFP4 x),CNSTI4 1000) L7\n"
              "  JUMPV(ADDRGP4 L1)\n"
              "  LABELV L3\n"
              "  RETI4(CNSTI4 1)\n"
              "  JUMPV(ADDRGP4 L8)\n"
              "  LABELV L4\n"
              "  RETI4(CNSTI4 2)\n"
              "  JUMPV(ADDRGP4 L8)\n"
              "  LABELV L5\n"
              "  RETI4(CNSTI4 3)\n"
              "  JUMPV(ADDRGP4 L8)\n"
              "  LABELV L6\n"
              "  RETI4(CNSTI4 4)\n"
              "  JUMPV(ADDRGP4 L8)\n"
              "  LABELV L7\n"
              "  RETI4(CNSTI4 5)\n"
              "  JUMPV(ADDRGP4 L8)\n"
              "  LABELV L1\n"
              "  RETI4(CNSTI4 0)\n"
              "  LABELV L8\n"
              "end\n");
}

// An unsigned selector is compared in the signed view of its type; the
// lower bound of a table starting at 0 is still tested, so that a selector
// with its top bit set reaches the default label.
TEST(Switch, UnsignedSelectorTestsTheLowerBound) {
    // For example, 0x80000000 is the most negative int in the signed view, so the LT test against
    // 0 sends it to L1. The lowest case is 0, so the table symbol needs no offset.
    EXPECT_EQ(trace_of("int f(unsigned u)\n"
                       "{\n"
                       "\tswitch (u) {\n"
                       "\tcase 0: case 1: case 2: case 3:\n"
                       "\t\treturn 1;\n"
                       "\t}\n"
                       "\treturn 0;\n"
                       "}\n"),
              "function f ncalls=0\n"
              "caller u:unsigned int:auto\n"
              "callee u:unsigned int:auto\n"
              "  LTI4(CVUI4(INDIRU4(ADDRFP4 u)),CNSTI4 0) L1\n"
              "  GTI4(CVUI4(INDIRU4(ADDRFP4 u)),CNSTI4 3) L1\n"
              "  JUMPV(INDIRP4(ADDP4(LSHI4(CVUI4(INDIRU4(ADDRFP4 u)),CNSTI4 2),ADDRGP4 T1)))\n"
              "global T1\n"
              "  address L2\n"
              "  address L2\n"
              "  address L2\n"
              "  address L2\n"
              "  LABELV L2\n"
              "  RETI4(CNSTI4 1)\n"
              "  JUMPV(ADDRGP4 L3)\n"
              "  LABELV L1\n"
              "  RETI4(CNSTI4 0)\n"
              "  LABELV L3\n"
              "end\n");
}

// In the signed view 0xffffffff is -1, so the sorted cases are -1, 0, 1 and 2 and fill one table.
// Its base moves forward: -1 gives -4, and T1+4-4 is the first entry. Entries follow the sorted
// values, L2 to L5, while the bodies stay in source order, beginning with L4 for case 1.
TEST(Switch, UnsignedTopBitValuesSortBelowZero) {
    EXPECT_EQ(trace_of("int f(unsigned u)\n"
                       "{\n"
                       "\tswitch (u) {\n"
                       "\tcase 1: return 1;\n"
                       "\tcase 0xffffffff: return 2;\n"
                       "\tcase 0: return 3;\n"
                       "\tcase 2: return 4;\n"
                       "\t}\n"
                       "\treturn 0;\n"
                       "}\n"),
              "function f ncalls=0\n"
              "caller u:unsigned int:auto\n"
              "callee u:unsigned int:auto\n"
              "  LTI4(CVUI4(INDIRU4(ADDRFP4 u)),CNSTI4 -1) L1\n"
              "  GTI4(CVUI4(INDIRU4(ADDRFP4 u)),CNSTI4 2) L1\n"
              "  JUMPV(INDIRP4(ADDP4(LSHI4(CVUI4(INDIRU4(ADDRFP4 u)),CNSTI4 2),ADDRGP4 T1+4)))\n"
              "global T1\n"
              "  address L2\n"
              "  address L3\n"
              "  address L4\n"
              "  address L5\n"
              "  LABELV L4\n"
              "  RETI4(CNSTI4 1)\n"
              "  JUMPV(ADDRGP4 L6)\n"
              "  LABELV L2\n"
              "  RETI4(CNSTI4 2)\n"
              "  JUMPV(ADDRGP4 L6)\n"
              "  LABELV L3\n"
              "  RETI4(CNSTI4 3)\n"
              "  JUMPV(ADDRGP4 L6)\n"
              "  LABELV L5\n"
              "  RETI4(CNSTI4 4)\n"
              "  JUMPV(ADDRGP4 L6)\n"
              "  LABELV L1\n"
              "  RETI4(CNSTI4 0)\n"
              "  LABELV L6\n"
              "end\n");
}

// With a density of 0.9, 1, 2, 3 and 6 make two buckets tested value by
// value; with the default 0.5 they make one table of six entries whose gaps
// hold the default label.
TEST(Switch, DensityChoosesBuckets) {
    // Four values in the six places from 1 to 6 have a density of 4/6, about 0.67, which lies
    // between the two limits tried here.
    const char *source = "int f(int x)\n"
                         "{\n"
                         "\tswitch (x) {\n"
                         "\tcase 1: case 2: case 3: case 6:\n"
                         "\t\treturn 1;\n"
                         "\t}\n"
                         "\treturn 0;\n"
                         "}\n";
    // After the equality tests for 1 to 3 a single bound is enough: a selector below 1 goes to the
    // default, and anything else falls through to the test for 6. A selector of 5 passes all of
    // these and takes the last jump.
    EXPECT_EQ(trace_of(source, {"-s0.9"}),
              "function f ncalls=0\n"
              "caller x:int:auto\n"
              "callee x:int:auto\n"
              "  EQI4(INDIRI4(ADDRFP4 x),CNSTI4 1) L1\n"
              "  EQI4(INDIRI4(ADDRFP4 x),CNSTI4 2) L1\n"
              "  EQI4(INDIRI4(ADDRFP4 x),CNSTI4 3) L1\n"
              "  LTI4(INDIRI4(ADDRFP4 x),CNSTI4 1) L2\n"
              "  LABELV L3\n"
              "  EQI4(INDIRI4(ADDRFP4 x),CNSTI4 6) L1\n"
              "  JUMPV(ADDRGP4 L2)\n"
              "  LABELV L1\n"
              "  RETI4(CNSTI4 1)\n"
              "  JUMPV(ADDRGP4 L4)\n"
              "  LABELV L2\n"
              "  RETI4(CNSTI4 0)\n"
              "  LABELV L4\n"
              "end\n");
    // The fourth and fifth entries, for the missing values 4 and 5, hold L1, the same label the
    // bound tests use.
    EXPECT_EQ(trace_of(source),
              "function f ncalls=0\n"
              "caller x:int:auto\n"
              "callee x:int:auto\n"
              "  LTI4(INDIRI4(ADDRFP4 x),CNSTI4 1) L1\n"
              "  GTI4(INDIRI4(ADDRFP4 x),CNSTI4 6) L1\n"
              "  JUMPV(INDIRP4(ADDP4(LSHI4(INDIRI4(ADDRFP4 x),CNSTI4 2),ADDRGP4 T1-4)))\n"
              "global T1\n"
              "  address L2\n"
              "  address L2\n"
              "  address L2\n"
              "  address L1\n"
              "  address L1\n"
              "  address L2\n"
              "  LABELV L2\n"
              "  RETI4(CNSTI4 1)\n"
              "  JUMPV(ADDRGP4 L3)\n"
              "  LABELV L1\n"
              "  RETI4(CNSTI4 0)\n"
              "  LABELV L3\n"
              "end\n");
}

// A selector that is not a plain variable of the promoted type is first
// stored in a register temporary.
TEST(Switch, ComputedSelectorGoesThroughATemporary) {
    // The sum is computed once and the test reads the stored value. The register shows as g1 and
    // not t1 because it is a generated symbol not marked temporary.
    EXPECT_EQ(trace_of("int f(int x)\n"
                       "{\n"
                       "\tswitch (x + 1) {\n"
                       "\tcase 5: return 1;\n"
                       "\t}\n"
                       "\treturn 0;\n"
                       "}\n"),
              "function f ncalls=0\n"
              "caller x:int:auto\n"
              "callee x:int:auto\n"
              "local g1:int:register\n"
              "  ASGNI4(ADDRLP4 g1,ADDI4(INDIRI4(ADDRFP4 x),CNSTI4 1))\n"
              "  EQI4(INDIRI4(ADDRLP4 g1),CNSTI4 5) L1\n"
              "  JUMPV(ADDRGP4 L2)\n"
              "  LABELV L1\n"
              "  RETI4(CNSTI4 1)\n"
              "  JUMPV(ADDRGP4 L3)\n"
              "  LABELV L2\n"
              "  RETI4(CNSTI4 0)\n"
              "  LABELV L3\n"
              "end\n");
}

// The break belongs to the inner switch, so g is still called after it. Case 1 does nothing but
// break, so its test branches straight to the switch's exit label L3. With no default in the
// source, the default label L4 is placed just before that exit.
TEST(Switch, BreakInsideLoopLeavesTheSwitch) {
    EXPECT_EQ(trace_of("void g(void);\n"
                       "void f(int x)\n"
                       "{\n"
                       "\twhile (x) {\n"
                       "\t\tswitch (x) {\n"
                       "\t\tcase 1: break;\n"
                       "\t\t}\n"
                       "\t\tg();\n"
                       "\t}\n"
                       "}\n"),
              "function f ncalls=1\n"
              "caller x:int:auto\n"
              "callee x:int:register\n"
              "  ASGNI4(ADDRFP4 x,INDIRI4(ADDRFP4 x))\n"
              "  JUMPV(ADDRGP4 L1)\n"
              "  LABELV L2\n"
              "  EQI4(INDIRI4(ADDRFP4 x),CNSTI4 1) L3\n"
              "  JUMPV(ADDRGP4 L4)\n"
              "  LABELV L4\n"
              "  LABELV L3\n"
              "  CALLV(ADDRGP4 g)\n"
              "  LABELV L1\n"
              "  NEI4(INDIRI4(ADDRFP4 x),CNSTI4 0) L2\n"
              "  LABELV L5\n"
              "end\n");
}

// ---------------------------------------------------------------- loops

// The test, read ten times as often as the code around the loop, makes the
// parameter a register, which the body gets as a copy.
TEST(Loop, WhileTestsAtTheBottom) {
    // The copy looks like a self-assignment because both forms of c print the same name: the left
    // side is the callee's register, the right side the caller's parameter. The entry jump goes to
    // the test at L1, so the body does not run when c starts as 0. L3 is the function's end label.
    EXPECT_EQ(trace_of("void g(void);\n"
                       "void f(int c)\n"
                       "{\n"
                       "\twhile (c)\n"
                       "\t\tg();\n"
                       "}\n"),
              "function f ncalls=1\n"
              "caller c:int:auto\n"
              "callee c:int:register\n"
              "  ASGNI4(ADDRFP4 c,INDIRI4(ADDRFP4 c))\n"
              "  JUMPV(ADDRGP4 L1)\n"
              "  LABELV L2\n"
              "  CALLV(ADDRGP4 g)\n"
              "  LABELV L1\n"
              "  NEI4(INDIRI4(ADDRFP4 c),CNSTI4 0) L2\n"
              "  LABELV L3\n"
              "end\n");
}

// With a constant start and a constant limit the first test can be worked out in advance: 0 < 10
// holds, so control falls straight into the body and the test stands once, at the bottom.
TEST(Loop, ForWithAKnownFirstTestHasNoEntryJump) {
    EXPECT_EQ(trace_of("void g(int);\n"
                       "void f(void)\n"
                       "{\n"
                       "\tint i;\n"
                       "\tfor (i = 0; i < 10; i++)\n"
                       "\t\tg(i);\n"
                       "}\n"),
              "function f ncalls=1\n"
              "caller\n"
              "callee\n"
              "local i:int:register\n"
              "  ASGNI4(ADDRLP4 i,CNSTI4 0)\n"
              "  LABELV L1\n"
              "  ARGI4(INDIRI4(ADDRLP4 i))\n"
              "  CALLV(ADDRGP4 g)\n"
              "  LABELV L2\n"
              "  ASGNI4(ADDRLP4 i,ADDI4(INDIRI4(ADDRLP4 i),CNSTI4 1))\n"
              "  LTI4(INDIRI4(ADDRLP4 i),CNSTI4 10) L1\n"
              "  LABELV L3\n"
              "end\n");
}

// Here the first test works out as false, 10 < 10, so the loop gets the general form: a jump to
// the test at the bottom, which skips the body. The body is still generated.
TEST(Loop, ForWithAnUnknownFirstTestJumpsToIt) {
    EXPECT_EQ(trace_of("void g(int);\n"
                       "void f(void)\n"
                       "{\n"
                       "\tint i;\n"
                       "\tfor (i = 10; i < 10; i++)\n"
                       "\t\tg(i);\n"
                       "}\n"),
              "function f ncalls=1\n"
              "caller\n"
              "callee\n"
              "local i:int:register\n"
              "  ASGNI4(ADDRLP4 i,CNSTI4 10)\n"
              "  JUMPV(ADDRGP4 L1)\n"
              "  LABELV L2\n"
              "  ARGI4(INDIRI4(ADDRLP4 i))\n"
              "  CALLV(ADDRGP4 g)\n"
              "  LABELV L3\n"
              "  ASGNI4(ADDRLP4 i,ADDI4(INDIRI4(ADDRLP4 i),CNSTI4 1))\n"
              "  LABELV L1\n"
              "  LTI4(INDIRI4(ADDRLP4 i),CNSTI4 10) L2\n"
              "  LABELV L4\n"
              "end\n");
}

// With no test there is just the jump back to L1. L2 is the function's end label, which is emitted
// although nothing reaches it here.
TEST(Loop, ForeverEndsWithAJumpBack) {
    EXPECT_EQ(trace_of("void g(void);\n"
                       "void f(void)\n"
                       "{\n"
                       "\tfor (;;)\n"
                       "\t\tg();\n"
                       "}\n"),
              "function f ncalls=1\n"
              "caller\n"
              "callee\n"
              "  LABELV L1\n"
              "  CALLV(ADDRGP4 g)\n"
              "  JUMPV(ADDRGP4 L1)\n"
              "  LABELV L2\n"
              "end\n");
}

// ---------------------------------------------------------------- jumps

TEST(Jump, ElseAfterReturnKeepsNoJump) {
    // The return in the first branch already jumps to the end label L2, so a further jump around
    // the else part could never be reached and does not appear. The second return falls into L2.
    EXPECT_EQ(trace_of("int f(int a)\n"
                       "{\n"
                       "\tif (a)\n"
                       "\t\treturn 1;\n"
                       "\telse\n"
                       "\t\treturn 2;\n"
                       "}\n"),
              "function f ncalls=0\n"
              "caller a:int:auto\n"
              "callee a:int:auto\n"
              "  EQI4(INDIRI4(ADDRFP4 a),CNSTI4 0) L1\n"
              "  RETI4(CNSTI4 1)\n"
              "  JUMPV(ADDRGP4 L2)\n"
              "  LABELV L1\n"
              "  RETI4(CNSTI4 2)\n"
              "  LABELV L2\n"
              "end\n");
}

// A jump to the first of two labels in a row goes to the last.
TEST(Jump, LabelsInARowMerge) {
    // The labels one and two fall together, and the goto to three joins them to that label as
    // well, so the goto in the if ends up at L2 directly and the goto to three leaves no jump
    // behind.
    EXPECT_EQ(trace_of("void g(void);\n"
                       "void f(int a)\n"
                       "{\n"
                       "\tif (a)\n"
                       "\t\tgoto one;\n"
                       "\tg();\n"
                       "one:\n"
                       "two:\n"
                       "\tgoto three;\n"
                       "three:\n"
                       "\tg();\n"
                       "}\n"),
              "function f ncalls=2\n"
              "caller a:int:auto\n"
              "callee a:int:auto\n"
              "  EQI4(INDIRI4(ADDRFP4 a),CNSTI4 0) L1\n"
              "  JUMPV(ADDRGP4 L2)\n"
              "  LABELV L1\n"
              "  CALLV(ADDRGP4 g)\n"
              "  LABELV L2\n"
              "  CALLV(ADDRGP4 g)\n"
              "  LABELV L3\n"
              "end\n");
}

// Two labels that jump to each other stay apart: the second jump is an
// infinite loop back to its own label, and no chain of labels closes.
TEST(Jump, LabelsJumpingToEachOtherMakeNoCycle) {
    auto [text, status] = record("void f(void)\n"
                                 "{\n"
                                 "p:\tgoto q;\n"
                                 "q:\tgoto p;\n"
                                 "}\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(text,
              "4: warning: source code specifies an infinite loop\n"
              "function f ncalls=0\n"
              "caller\n"
              "callee\n"
              "  LABELV L1\n"
              "  JUMPV(ADDRGP4 L1)\n"
              "  LABELV L2\n"
              "end\n");
}

TEST(Jump, InlineAssemblyIsOneRoot) {
    // The doubled backslash puts a null escape into the compiled source. The text after that null
    // does not show in the trace.
    EXPECT_EQ(trace_of("void f(void)\n"
                       "{\n"
                       "\tasm(\"nop\");\n"
                       "\tasm(\"ld r1\\0tail\");\n"
                       "}\n"),
              "function f ncalls=0\n"
              "caller\n"
              "callee\n"
              "  ASM nop\n"
              "  ASM ld r1\n"
              "  LABELV L1\n"
              "end\n");
}

// ---------------------------------------------------------------- functions

// Without wants_callb the structure result comes through a hidden first
// parameter; without wants_argb a structure parameter is passed by address.
TEST(Function, StructureResultAndParameterWithoutCallbOrArgb) {
    // Both vectors start with the hidden pointer g1. The parameter s is a pointer too, so the
    // member store goes through INDIRP4, and the return is a block copy to where g1 points, with
    // no RET root. Member a is at offset 0, so no addition appears.
    EXPECT_EQ(trace_of("struct S { int a, b; };\n"
                       "struct S f(struct S s, int x)\n"
                       "{\n"
                       "\ts.a = x;\n"
                       "\treturn s;\n"
                       "}\n"),
              "function f ncalls=0\n"
              "caller g1:pointer to struct S:auto s:pointer to struct S:auto:structarg "
              "x:int:auto\n"
              "callee g1:pointer to struct S:auto s:pointer to struct S:auto:structarg "
              "x:int:auto\n"
              "  ASGNI4(INDIRP4(ADDRFP4 s),INDIRI4(ADDRFP4 x))\n"
              "  ASGNB(INDIRP4(ADDRFP4 g1),INDIRB(INDIRP4(ADDRFP4 s)))\n"
              "  LABELV L1\n"
              "end\n");
}

// The result pointer g1 is now absent from both parameter vectors and is announced as a local
// ahead of s. The return still copies through it. There is no structure parameter here, so
// wants_argb does not show in the trace.
TEST(Function, StructureResultWithCallbIsTheFirstLocal) {
    Flags flags;
    flags.wants_callb = true;
    flags.wants_argb = true;
    EXPECT_EQ(trace_of("struct S { int a, b; };\n"
                       "struct S f(int x)\n"
                       "{\n"
                       "\tstruct S s;\n"
                       "\ts.a = x;\n"
                       "\treturn s;\n"
                       "}\n",
                       {}, flags),
              "function f ncalls=0\n"
              "caller x:int:auto\n"
              "callee x:int:auto\n"
              "local g1:pointer to struct S:auto\n"
              "local s:struct S:auto\n"
              "  ASGNI4(ADDRLP4 s,INDIRI4(ADDRFP4 x))\n"
              "  ASGNB(INDIRP4(ADDRLP4 g1),INDIRB(ADDRLP4 s))\n"
              "  LABELV L1\n"
              "end\n");
}

// Busier locals come first and heavily used scalars become registers; a
// weight of 2.5 (five uses inside an if) is not enough.  Equal weights keep
// the order of declaration.
TEST(Function, LocalsAreOrderedByWeight) {
    // The weights work out as 3 for d and e, 2.5 for b, since each of its five uses counts half
    // inside the if, and 2 for a, which is set once and returned once. So 3 is enough for a
    // register and 2.5 is not.
    std::string text = trace_of("int f(int c)\n"
                                "{\n"
                                "\tint a, b, d, e;\n"
                                "\ta = 1;\n"
                                "\tif (c) { b = 1; b = 2; b = 3; b = 4; b = 5; }\n"
                                "\td = 1; d = 2; d = 3;\n"
                                "\te = 1; e = 2; e = 3;\n"
                                "\treturn a;\n"
                                "}\n");
    // The locals form one block ahead of the first forest. The assertion has to stop the test when
    // there is none, since substr would throw on a start of npos.
    size_t first = text.find("local ");
    ASSERT_NE(first, std::string::npos) << text;
    // A local line has single spaces only, so the first double space is the indent of the first
    // forest and ends the block.
    EXPECT_EQ(text.substr(first, text.find("  ", first) - first),
              "local d:int:register\n"
              "local e:int:register\n"
              "local b:int:auto\n"
              "local a:int:auto\n");
}

// A local declared register keeps the parameters out of registers; locals
// are still promoted.
TEST(Function, RegisterLocalStopsParameterPromotion) {
    // The three reads of p are enough to make it a register here, and q also has three uses: one
    // store and two reads.
    const char *promoted = "int f(int p)\n{\n\tint q;\n\tq = p + p + p;\n\treturn q + q;\n}\n";
    // The uses of p and q are as before; the difference that matters is r, declared register by
    // the user.
    const char *kept =
        "int f(int p)\n{\n\tregister int r;\n\tint q;\n\tr = 0;\n\tq = p + p + p;\n"
        "\treturn q + q + r;\n}\n";
    EXPECT_NE(trace_of(promoted).find("callee p:int:register\n"), std::string::npos);
    std::string text = trace_of(kept);
    EXPECT_NE(text.find("callee p:int:auto\n"), std::string::npos) << text;
    EXPECT_NE(text.find("local q:int:register\n"), std::string::npos) << text;
    // With -g2 the parameters are put back to auto before `function`.
    EXPECT_NE(trace_of(promoted, {"-g2"}).find("callee p:int:auto\n"), std::string::npos);
}

TEST(Function, OldStyleCallerSeesPromotedTypes) {
    // An old-style caller passes the char as an int, so the caller's a is int and the callee's is
    // char. The first root narrows it with CVII1 on entry; both forms print as a. Parameter b has
    // no declaration and is int by default.
    EXPECT_EQ(trace_of("int f(a, b)\n"
                       "char a;\n"
                       "{\n"
                       "\treturn a + b;\n"
                       "}\n"),
              "function f ncalls=0\n"
              "caller a:int:auto b:int:auto\n"
              "callee a:char:auto b:int:auto\n"
              "  ASGNI1(ADDRFP4 a,CVII1(INDIRI4(ADDRFP4 a)))\n"
              "  RETI4(ADDI4(CVII4(INDIRI1(ADDRFP4 a)),INDIRI4(ADDRFP4 b)))\n"
              "  LABELV L1\n"
              "end\n");
}

TEST(Function, FallingOffTheEndAddsAReturn) {
    auto [text, status] = record("int f(int a)\n{\n\tif (a)\n\t\treturn 1;\n}\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(text,
              "5: warning: missing return value\n"
              "function f ncalls=0\n"
              "caller a:int:auto\n"
              "callee a:int:auto\n"
              "  EQI4(INDIRI4(ADDRFP4 a),CNSTI4 0) L1\n"
              "  RETI4(CNSTI4 1)\n"
              "  JUMPV(ADDRGP4 L2)\n"
              "  LABELV L1\n"
              "  RETI4(CNSTI4 0)\n"
              "  LABELV L2\n"
              "end\n");
}

// Each call counts by itself, nested ones included: g(a), the inner g(a) and the g around it make
// three. The comparison stops at the first line, which holds the count.
TEST(Function, CallsAreCounted) {
    std::string text = trace_of("int g(int);\nint f(int a)\n{\n\treturn g(a) + g(g(a));\n}\n");
    EXPECT_EQ(text.substr(0, text.find('\n')), "function f ncalls=3");
}

TEST(Function, DebugEndNamesTheClosingBraceLine) {
    std::string text = trace_of("int f(int a)\n{\n\treturn a;\n\n}\n", {"-g"});
    EXPECT_NE(text.find("dbgfuncend f 5\n"), std::string::npos) << text;
}

}  // namespace
