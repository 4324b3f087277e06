// DAG forests, the code list and data definitions.
//
// The node table, the circle of roots and the code list's reachability are
// tested directly.  Everything else is seen the way a back end sees it: each
// case compiles a small C text with a recording target whose operations
// write what they receive, in order, to a text that the case compares.
//
// Each compilation runs in a fresh process, because the compiler keeps its
// state in module variables for one run: `compile` writes the text to a
// temporary folder and runs this test binary again on the single test
// DagChild.Compile with ANSIC_DAG_DIR naming the folder.  That run binds the
// name "null" of the target table to the recording record, calls the
// driver's entry point (renamed `ansic_main` in the test build) on the text
// and exits with its status.  The recording goes to the folder's "record"
// file, the diagnostics to its "errors" file.
//
// The recording names labels by their order of first appearance (L1, L2,
// ...), temporaries by their own number (T1, T2, ...), and other symbols
// with generated numeric names by order of appearance (G1, G2, ...), so
// that the texts do not depend on how many numbers other parts reserve.  A
// forest prints one root per line in prefix form; in a forest with shared
// nodes, a node read more than once is written "@n=..." where it first
// appears and "@n" afterwards.  The size and alignment symbols of ASGN and
// ARG, the source size of conversions and the private symbol of CALL are
// left out unless the case asks for them ("#verbose" among its options).
#include "ansic.h"
#include "fixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

int ansic_main(int argc, char *argv[]);

namespace {

// ------------------------------------------------------ the recording target

FILE *record;
// Set from the options before the compiler starts, and constant from then on. It makes node_text
// print the symbols it otherwise leaves out, and look at three symbols of a node instead of two.
bool verbose;
// Keyed by address and kept for the whole recording, so a symbol has the same name in every
// function. This is why the labels of a second function continue the numbers of the first.
std::map<const Symbol *, std::string> symbol_names;
int label_names, generated_names;
// Both containers describe one forest at a time. rec_genforest clears and refills them, so the @
// numbers start again from 1 in each forest.
std::map<const Node *, int> node_numbers;
std::set<const Node *> roots;

// The first mention fixes the name, and later mentions find it in the map. The order of the tests
// matters, because labels and temporaries may also have numeric names and must be caught before
// the test for a leading digit. Constants are exempt from that test, so the constant 5 prints as
// its value and does not become a G name.
std::string symbol_text(const Symbol *p) {
    if (p == nullptr)
        return "null";
    auto it = symbol_names.find(p);
    if (it != symbol_names.end())
        return it->second;
    std::string s;
    if (p->scope == LABELS)
        s = "L" + std::to_string(++label_names);
    else if (p->temporary)
        s = std::string("T") + (p->name ? p->name : "?");
    else if (p->name != nullptr && p->scope != CONSTANTS && isdigit((unsigned char)p->name[0]))
        s = "G" + std::to_string(++generated_names);
    else
        s = p->name != nullptr ? p->name : "?";
    symbol_names[p] = s;
    return s;
}

// A node is numbered when more than one parent reads it, or when it is a root that some parent
// also reads. Its later appearances return only the number, so its operands are written once. The
// number is taken before the operands are visited, so a shared parent has a lower number than a
// shared operand, as in "@1=INDIRI4(@2=ADDRGP4 x)".
std::string node_text(const Node *p) {
    if (p == nullptr)
        return "null";
    std::string s;
    if (p->count > 1 || (p->count > 0 && roots.count(p))) {
        auto it = node_numbers.find(p);
        if (it != node_numbers.end())
            return "@" + std::to_string(it->second);
        int n = (int)node_numbers.size() + 1;
        node_numbers[p] = n;
        s = "@" + std::to_string(n) + "=";
    }
    s += operator_name(p->op);
    int g = generic(p->op);
    bool quiet = g == ASGN || g == ARG || g == CVF || g == CVI || g == CVP || g == CVU;
    // A CALL never shows its symbol, even in a verbose recording. The loop stops at the first null
    // symbol, so a symbol behind a gap is not printed.
    if (g != CALL && (verbose || !quiet))
        for (int i = 0; i < (verbose ? 3 : 2) && p->syms[i] != nullptr; i++)
            s += (i == 0 ? " " : ",") + symbol_text(p->syms[i]);
    if (p->kids[0] != nullptr) {
        s += "(" + node_text(p->kids[0]);
        if (p->kids[1] != nullptr)
            s += ", " + node_text(p->kids[1]);
        s += ")";
    }
    return s;
}

void rec(const std::string &line) { fprintf(record, "%s\n", line.c_str()); }

void rec_address(Symbol *p, Symbol *q, int n) {
    rec("address " + symbol_text(p) + " " + symbol_text(q) + " " + std::to_string(n));
}
void rec_blockbeg(FrameMark *) { rec("blockbeg"); }
void rec_blockend(FrameMark *) { rec("blockend"); }
void rec_defaddress(Symbol *p) { rec("defaddress " + symbol_text(p)); }

// The suffix tells which member of the value is meaningful, and only that one is read. A pointer
// is reduced to "nonnull" or "0", because an address may differ from one run to the next and the
// expected texts must not.
void rec_defconst(int suffix, int size, Value v) {
    char buf[64];
    switch (suffix) {
    case F: snprintf(buf, sizeof buf, "F %d %g", size, v.dval); break;
    case I: snprintf(buf, sizeof buf, "I %d %lld", size, v.ival); break;
    case U: snprintf(buf, sizeof buf, "U %d %llu", size, v.uval); break;
    case P: snprintf(buf, sizeof buf, "P %d %s", size, v.pval ? "nonnull" : "0"); break;
    default: snprintf(buf, sizeof buf, "?%d %d", suffix, size); break;
    }
    rec(std::string("defconst ") + buf);
}

// The length governs the loop, since the data may contain zeros and need not end with one. For
// "ab" with n = 3 the line reads defstring 3 "ab\000".
void rec_defstring(int n, const char *s) {
    std::string text = "defstring " + std::to_string(n) + " \"";
    for (int i = 0; i < n; i++) {
        unsigned char c = (unsigned char)s[i];
        if (c >= 32 && c < 127 && c != '"' && c != '\\')
            text += (char)c;
        else {
            char buf[8];
            // Always three octal digits, so a digit that follows in the text cannot be taken for
            // part of the escape.
            snprintf(buf, sizeof buf, "\\%03o", c);
            text += buf;
        }
    }
    rec(text + "\"");
}

void rec_namesymbol(Symbol *) {}
// The forest was already written by rec_genforest, so a bare line is enough here. The count and
// position of these lines show when each forest is handed over for output.
void rec_emitforest(Node *) { rec("emit"); }
void rec_export(Symbol *p) { rec("export " + symbol_text(p)); }

// Two walks over the code list run one after the other. The first hands each forest to
// rec_genforest, and the second leads to the "emit" lines and the debug calls. In a recording all
// "forest" lines of a function therefore come before its first "emit". The opening and closing
// lines are what function_part searches for.
void rec_function(Symbol *f, Symbol *caller[], Symbol *callee[], int ncalls) {
    rec("function " + symbol_text(f) + " ncalls=" + std::to_string(ncalls));
    generate_code_list(caller, callee);
    emitcode();
    rec("end " + symbol_text(f));
}

// The roots are collected before anything is printed, because a node may be read by an early root
// and be listed as a root itself further on. node_text has to know that at the first appearance.
// Unlike the circle that append_root builds, the list received here ends with null. It is returned
// unchanged.
Node *rec_genforest(Node *forest) {
    node_numbers.clear();
    roots.clear();
    for (Node *p = forest; p != nullptr; p = p->link)
        roots.insert(p);
    rec("forest");
    for (Node *p = forest; p != nullptr; p = p->link)
        rec("  " + node_text(p));
    return forest;
}

void rec_global(Symbol *p) { rec("global " + symbol_text(p)); }
void rec_import(Symbol *p) { rec("import " + symbol_text(p)); }
void rec_local(Symbol *p) { rec("local " + symbol_text(p)); }
void rec_progbeg(int, char *[]) {}
void rec_progend(void) {}

// The entry at index 0 only fills the place, since the segments that have names start at 1. A
// number outside 1 to 4 is recorded as "?" and does not index past the table.
void rec_segment(int s) {
    static const char *const names[] = {"0", "code", "bss", "data", "lit"};
    rec(std::string("segment ") + (s >= 1 && s <= 4 ? names[s] : "?"));
}

void rec_space(int n) { rec("space " + std::to_string(n)); }

// The vector ends with a null pointer, and a null vector counts as empty. Each name brings its own
// leading blank, so an empty vector adds nothing to the line.
std::string symbol_vector_text(Symbol *v[]) {
    std::string s;
    for (int i = 0; v != nullptr && v[i] != nullptr; i++)
    {
        s += ' ';
        s += symbol_text(v[i]);
    }
    return s;
}

void rec_dbgblock(int brace, int lev, Symbol *locals[]) {
    char head[32];
    snprintf(head, sizeof head, "dbgblock %c %d", brace, lev);
    rec(head + symbol_vector_text(locals));
}
void rec_dbgend(SourcePos *, Symbol *, SourcePos *[], Symbol *[], void *) { rec("dbgend"); }
void rec_dbgfuncend(Symbol *f, int line) {
    rec("dbgfuncend " + symbol_text(f) + " " + std::to_string(line));
}
void rec_dbginit(const char *, int, char *[]) { rec("dbginit"); }
void rec_dbgline(SourcePos *pos) { rec("dbgline " + std::to_string(pos->line)); }
void rec_dbgsymbol(Symbol *p) { rec("dbgsymbol " + symbol_text(p)); }
// Types are described only at the end of the unit and at block ends; the
// basic types at the end are left out.
void rec_dbgtype(Symbol *p) {
    if (p->scope > GLOBAL)
        rec("dbgtype " + symbol_text(p));
}

// Starts from the fixture's record and replaces the sizes and operations that the recordings
// depend on. Eight-byte longs and doubles and a 16-byte long double show up directly in the
// expected "defconst" lines, where pointers stay at 4 bytes. Arguments go left to right unless a
// case passes -left_to_right=0.
Target make_recordIR() {
    Target t = fixture::fake_record();
    t.longmetric = {8, 8, 1};
    t.longlongmetric = {8, 8, 1};
    t.doublemetric = {8, 8, 1};
    t.longdoublemetric = {16, 16, 1};
    t.structmetric = {0, 4, 0};
    t.left_to_right = 1;
    t.address = rec_address;
    t.blockbeg = rec_blockbeg;
    t.blockend = rec_blockend;
    t.defaddress = rec_defaddress;
    t.defconst = rec_defconst;
    t.defstring = rec_defstring;
    t.namesymbol = rec_namesymbol;
    t.emitforest = rec_emitforest;
    t.export_ = rec_export;
    t.function = rec_function;
    t.genforest = rec_genforest;
    t.global = rec_global;
    t.import = rec_import;
    t.local = rec_local;
    t.progbeg = rec_progbeg;
    t.progend = rec_progend;
    t.segment = rec_segment;
    t.space = rec_space;
    t.dbgblock = rec_dbgblock;
    t.dbgend = rec_dbgend;
    t.dbgfuncend = rec_dbgfuncend;
    t.dbginit = rec_dbginit;
    t.dbgline = rec_dbgline;
    t.dbgsymbol = rec_dbgsymbol;
    t.dbgtype = rec_dbgtype;
    return t;
}

Target recordIR = make_recordIR();

// ------------------------------------------------------------ the harness

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

struct Compiled {
    // The child's exit status, or 128 plus the signal number if a signal ended it, or -1 if no
    // temporary folder could be made.
    int status;
    std::string record;
    std::string errors;
};

// The parent's half of a compilation. It writes the source and the options into a new folder,
// starts the child, waits for it, and reads the results back before it deletes the folder. Nothing
// the compiler changes in its module variables reaches the parent, so the cases can run in any
// order.
Compiled compile(const std::string &source, const std::vector<std::string> &options = {}) {
    // mkdtemp replaces the six X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/ansic-dag-XXXXXX";
    Compiled c{-1, "", ""};
    if (mkdtemp(folder) == nullptr)
        return c;
    std::string dir = folder;
    write_file(dir + "/input.c", source);
    std::string args;
    // One option per line, which is how the child splits them again.
    for (const std::string &o : options)
        args += o + "\n";
    write_file(dir + "/args", args);
    pid_t pid = fork();
    if (pid == 0) {
        setenv("ANSIC_DAG_DIR", dir.c_str(), 1);
        // The child is a complete test program and prints its own report to standard output.
        // Sending descriptor 1 to /dev/null keeps that out of the parent's report.
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0)
            dup2(devnull, 1);
        // The path names the running binary itself. The filter selects the one test that does the
        // compiling, and the variable set above survives the exec because execl passes the
        // environment on.
        execl("/proc/self/exe", "unit_tests", "--gtest_filter=DagChild.Compile", (char *)nullptr);
        // Reached only when execl failed. _exit skips the exit handlers and the stdio buffers that
        // the child inherited from the parent, which would otherwise be written twice.
        _exit(127);
    }
    int ws = 0;
    // The results are complete only once the child has ended, so the wait must come before the
    // files are read.
    waitpid(pid, &ws, 0);
    c.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
    c.record = read_file(dir + "/record");
    c.errors = read_file(dir + "/errors");
    // rmdir removes only an empty folder, so the files go first. A file that was never created
    // makes unlink fail, which does no harm here.
    for (const char *f : {"/input.c", "/args", "/record", "/errors"})
        unlink((dir + f).c_str());
    rmdir(dir.c_str());
    return c;
}

// Declares the result under the given name and ends the test if the compilation failed, showing
// the diagnostics and the recording. The arguments are variadic because the preprocessor splits a
// braced option list at its commas, and __VA_ARGS__ joins it again. Since ASSERT_EQ returns from
// the enclosing function, the macro fits only functions that return void.
#define COMPILE(var, ...)                                              \
    Compiled var = compile(__VA_ARGS__);                               \
    ASSERT_EQ(var.status, 0) << var.errors << var.record;              \
    EXPECT_EQ(var.errors, "")

// The lines from "function NAME" to "end NAME".
std::string function_part(const std::string &record, const std::string &name) {
    // The blank after the name keeps a search for "f" from stopping at a function whose name
    // merely begins with f.
    size_t b = record.find("function " + name + " ");
    if (b == std::string::npos)
        return "";
    // The search starts at the function's own first line. If the closing line is absent, the rest
    // of the recording is returned, so a failed comparison still shows what was written.
    size_t e = record.find("end " + name + "\n", b);
    if (e == std::string::npos)
        return record.substr(b);
    // The 5 covers "end " and the newline; with the name added, the closing line itself is
    // included.
    return record.substr(b, e + 5 + name.size() - b);
}

// Only the forests of a recording: each "forest" line with its roots.
std::string forests(const std::string &record) {
    std::istringstream in(record);
    std::string line, out;
    // Roots are recognised by their two leading blanks, but only directly after a "forest" line or
    // another root. Any other line closes the forest.
    bool inside = false;
    while (std::getline(in, line)) {
        if (line == "forest") {
            inside = true;
            out += line + "\n";
        } else if (inside && line.rfind("  ", 0) == 0)
            out += line + "\n";
        else
            inside = false;
    }
    return out;
}

// The number of roots of each forest.
std::vector<int> forest_sizes(const std::string &record) {
    // The text from forests() begins with a "forest" line if it is not empty, so sizes has an
    // element before the first root is counted.
    std::vector<int> sizes;
    std::istringstream in(forests(record));
    std::string line;
    while (std::getline(in, line))
        if (line == "forest")
            sizes.push_back(0);
        else
            sizes.back()++;
    return sizes;
}

}  // namespace

// The compiling half of `compile`; it does nothing in an ordinary test run.
TEST(DagChild, Compile) {
    // The variable is set only by compile(). Without it the test returns at once and passes.
    const char *dir = getenv("ANSIC_DAG_DIR");
    if (dir == nullptr)
        return;
    std::string d = dir;
    // "#verbose" is meant for the recorder and is taken out here; the remaining lines go to the
    // driver as they stand.
    std::vector<std::string> options;
    std::istringstream in(read_file(d + "/args"));
    for (std::string line; std::getline(in, line);)
        if (line == "#verbose")
            verbose = true;
        else if (!line.empty())
            options.push_back(line);
    record = fopen((d + "/record").c_str(), "w");
    // Standard error is redirected before the driver runs, so its diagnostics land in the "errors"
    // file. Status 126 tells a failed setup apart from the 127 of a failed exec.
    if (record == nullptr || freopen((d + "/errors").c_str(), "w", stderr) == nullptr)
        _exit(126);
    // The table ends with an entry whose name is null. The record must be bound before ansic_main
    // runs, because -target=null is looked up by that name.
    for (TargetBinding *b = targets; b->name != nullptr; b++)
        if (strcmp(b->name, "null") == 0)
            b->record = &recordIR;
    std::vector<std::string> words = {"ansic", "-target=null"};
    words.insert(words.end(), options.begin(), options.end());
    words.push_back(d + "/input.c");
    std::vector<char *> argv;
    // The pointers refer to the strings inside words, so words must not change from here on. The
    // closing null is added to argv only, and words.size() is therefore the right argument count.
    for (std::string &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    fixture::start_fresh_unit();
    int status = ansic_main((int)words.size(), argv.data());
    // _exit does not flush stdio buffers, so the recording is closed and the diagnostics are
    // flushed by hand. Leaving this way also hands the driver's status to the parent in place of
    // the test framework's own.
    fclose(record);
    fflush(stderr);
    _exit(status);
}

// ----------------------------------------------------------- direct tests

namespace {

// An operator code is the sum of the generic operator, the type suffix and the size shifted left
// by 10, so a 4-byte operand adds 4096. The tests below build other sizes in the same way.
constexpr int ADDRGP4 = ADDRG + P + (4 << 10);
constexpr int INDIRI4 = INDIR + I + (4 << 10);
constexpr int INDIRP4 = INDIR + P + (4 << 10);
constexpr int ADDI4 = ADD + I + (4 << 10);
constexpr int ADDP4 = ADD + P + (4 << 10);

}  // namespace

// The key is made of the operator, both operands and the symbol, and a change in any one of them
// gives another node. The four nodes counted are the two addresses, the integer load and the
// pointer load; the repeated lookups add none.
TEST(NodeTable, EqualKeysShareOneNodeUntilTheTableIsEmptied) {
    reset_node_table();
    Symbol a{}, b{};
    Node *x = find_or_make_node(ADDRGP4, nullptr, nullptr, &a);
    EXPECT_EQ(find_or_make_node(ADDRGP4, nullptr, nullptr, &a), x);
    EXPECT_NE(find_or_make_node(ADDRGP4, nullptr, nullptr, &b), x);
    Node *load = find_or_make_node(INDIRI4, x, nullptr, nullptr);
    EXPECT_EQ(find_or_make_node(INDIRI4, x, nullptr, nullptr), load);
    EXPECT_EQ(x->count, 1);  // raised once, when the load was made
    EXPECT_NE(find_or_make_node(INDIRP4, x, nullptr, nullptr), load);
    EXPECT_EQ(node_count, 4);
    reset_node_table();
    EXPECT_EQ(node_count, 0);
    // Nodes made before the reset are no longer found, so the same key now gives a new node at
    // another address.
    EXPECT_NE(find_or_make_node(ADDRGP4, nullptr, nullptr, &a), x);
    reset_node_table();
}

// make_node raises the use count of its operand but enters nothing into the table. The two loads
// therefore bring x to a count of 2 while the table holds only x, and the lookup that follows adds
// the second entry.
TEST(NodeTable, MadeNodesAreNeverShared) {
    reset_node_table();
    Symbol a{};
    Node *x = find_or_make_node(ADDRGP4, nullptr, nullptr, &a);
    Node *l1 = make_node(INDIRI4, x, nullptr, nullptr);
    Node *l2 = make_node(INDIRI4, x, nullptr, nullptr);
    EXPECT_NE(l1, l2);
    EXPECT_EQ(x->count, 2);
    EXPECT_NE(find_or_make_node(INDIRI4, x, nullptr, nullptr), l1);
    EXPECT_EQ(node_count, 2);
    reset_node_table();
}

TEST(NodeTable, KillLoadsDropsLoadsOfTheSymbolAndThroughComputedAddresses) {
    // The address of a and the address of b are both operands of sum, so a load through sum names
    // no single variable. Such a load has to go whichever symbol is stored to.
    reset_node_table();
    Symbol a{}, b{};
    Node *pa = find_or_make_node(ADDRGP4, nullptr, nullptr, &a);
    Node *pb = find_or_make_node(ADDRGP4, nullptr, nullptr, &b);
    Node *la = find_or_make_node(INDIRI4, pa, nullptr, nullptr);
    Node *lb = find_or_make_node(INDIRI4, pb, nullptr, nullptr);
    Node *sum = find_or_make_node(ADDP4, pa, pb, nullptr);
    Node *through = find_or_make_node(INDIRI4, sum, nullptr, nullptr);
    Node *plain = find_or_make_node(ADDI4, la, lb, nullptr);
    EXPECT_EQ(node_count, 7);
    kill_loads(&a);
    // Only la and through have left the table. Their nodes still exist, which is why the sum of la
    // and lb is found again below under the same operand pointers: it stands for a value computed
    // before the store.
    EXPECT_EQ(node_count, 5);
    EXPECT_NE(find_or_make_node(INDIRI4, pa, nullptr, nullptr), la);
    EXPECT_NE(find_or_make_node(INDIRI4, sum, nullptr, nullptr), through);
    EXPECT_EQ(find_or_make_node(INDIRI4, pb, nullptr, nullptr), lb);
    EXPECT_EQ(find_or_make_node(ADDP4, pa, pb, nullptr), sum);
    EXPECT_EQ(find_or_make_node(ADDI4, la, lb, nullptr), plain);
    EXPECT_EQ(find_or_make_node(ADDRGP4, nullptr, nullptr, &a), pa);
    reset_node_table();
}

// Loads of every type and size go, among nodes of other operators with
// and without symbols, which stay.
TEST(NodeTable, KillLoadsDropsLoadsOfEveryTypeAndSize) {
    reset_node_table();
    Symbol a{};
    Node *pa = find_or_make_node(ADDRGP4, nullptr, nullptr, &a);
    const int loads[] = {INDIR + I + (1 << 10), INDIR + U + (2 << 10), INDIRI4,
                         INDIR + F + (8 << 10), INDIR + P + (4 << 10), INDIR + B};
    for (int op : loads)
        find_or_make_node(op, pa, nullptr, nullptr);
    // These nodes use the same address as the loads, and the conversion even carries the symbol
    // itself, so only the operator sets them apart from loads.
    Node *others[] = {find_or_make_node(SUB + I + (4 << 10), pa, pa, nullptr),
                      find_or_make_node(NEG + I + (4 << 10), pa, nullptr, nullptr),
                      find_or_make_node(CVI + I + (4 << 10), pa, nullptr, &a)};
    // One address, six loads and three other nodes. After the kill the address and the three
    // others remain.
    EXPECT_EQ(node_count, 10);
    kill_loads(&a);
    EXPECT_EQ(node_count, 4);
    // Each load is now entered and killed alone. The count of 5 shows that the lookup made a new
    // entry and did not find an old one, and the next round starts from 4 again only if the kill
    // removed it.
    for (int op : loads) {
        find_or_make_node(op, pa, nullptr, nullptr);
        EXPECT_EQ(node_count, 5) << op;
        kill_loads(&a);
    }
    EXPECT_EQ(find_or_make_node(SUB + I + (4 << 10), pa, pa, nullptr), others[0]);
    EXPECT_EQ(find_or_make_node(NEG + I + (4 << 10), pa, nullptr, nullptr), others[1]);
    EXPECT_EQ(find_or_make_node(CVI + I + (4 << 10), pa, nullptr, &a), others[2]);
    EXPECT_EQ(node_count, 4);
    reset_node_table();
}

// The variable forest points at the newest root, and the newest links to the oldest, so both ends
// are at hand without a second variable. Adding a root twice or adding null must leave the circle
// as it is.
TEST(Forest, RootsFormACircleWhoseNewestIsForest) {
    forest = nullptr;
    Node *r1 = make_node(LABELV, nullptr, nullptr, nullptr);
    Node *r2 = make_node(LABELV, nullptr, nullptr, nullptr);
    Node *r3 = make_node(LABELV, nullptr, nullptr, nullptr);
    append_root(r1);
    append_root(r2);
    append_root(r2);  // already a root
    append_root(nullptr);
    append_root(r3);
    EXPECT_EQ(forest, r3);
    EXPECT_EQ(forest->link, r1);
    EXPECT_EQ(r1->link, r2);
    EXPECT_EQ(r2->link, r3);
    remove_last_root();
    EXPECT_EQ(forest, r2);
    EXPECT_EQ(r2->link, r1);
    remove_last_root();  // the root before the newest is found by walking
    EXPECT_EQ(forest, r1);
    // A single root links to itself, so the circle has no null link at any length above zero.
    EXPECT_EQ(r1->link, r1);
    remove_last_root();
    EXPECT_EQ(forest, nullptr);
    append_root(r3);  // a removed root may be listed again
    EXPECT_EQ(forest, r3);
    EXPECT_EQ(r3->link, r3);
    forest = nullptr;
}

TEST(CodeList, ReachabilityLooksBackPastBoundariesToTheLastLabelOrJump) {
    // The list lives in module variables, so the test empties it by hand. The saved walk has to be
    // forgotten as well, because it may refer to entries that are no longer linked. The same three
    // lines at the end leave an empty list for other tests.
    code_start.next = nullptr;
    code_last = &code_start;
    forget_code_walk();
    // An empty list counts as reachable, since nothing in it has jumped away.
    EXPECT_TRUE(is_reachable(CODE_FOREST));
    new_code_entry(CODE_BLOCKBEG);
    new_code_entry(CODE_FOREST);
    new_code_entry(CODE_JUMP);
    // Directly after a jump, control cannot arrive here without a label. That applies to kinds
    // that produce code; block boundaries, locals, addresses and points are accepted anywhere, so
    // they cause no warning.
    EXPECT_FALSE(is_reachable(CODE_FOREST));
    EXPECT_FALSE(is_reachable(CODE_JUMP));
    EXPECT_FALSE(is_reachable(CODE_SWITCH));
    for (int kind : {CODE_BLOCKBEG, CODE_BLOCKEND, CODE_LOCAL, CODE_ADDRESS, CODE_POINT})
        EXPECT_TRUE(is_reachable(kind));
    testing::internal::CaptureStderr();
    new_code_entry(CODE_BLOCKEND);
    new_code_entry(CODE_POINT);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The boundary entries made since the jump do not hide it from the walk.
    EXPECT_FALSE(is_reachable(CODE_FOREST));
    testing::internal::CaptureStderr();
    // The unreachable entry draws a warning but is still made and linked behind the last one.
    CodeEntry *e = new_code_entry(CODE_FOREST);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("warning: unreachable code\n"),
              std::string::npos);
    EXPECT_EQ(e->kind, CODE_FOREST);
    EXPECT_EQ(e->prev->kind, CODE_POINT);
    EXPECT_EQ(e->u.forest, nullptr);  // entries are zeroed when made
    new_code_entry(CODE_SWITCH);
    new_code_entry(CODE_LABEL);
    // A label can be the target of a jump from elsewhere, so code after it is reachable again.
    EXPECT_TRUE(is_reachable(CODE_FOREST));
    EXPECT_EQ(code_last->kind, CODE_LABEL);
    code_start.next = nullptr;
    code_last = &code_start;
    forget_code_walk();
}

// A walk ends where the previous one began while only entries were added
// since; a change in the middle of the list is seen.
TEST(CodeList, ReachabilitySeesChangesBehindTheLastWalk) {
    code_start.next = nullptr;
    code_last = &code_start;
    forget_code_walk();
    new_code_entry(CODE_FOREST);
    CodeEntry *jump = new_code_entry(CODE_JUMP);
    // Asking after every other entry lets the saved walk move forward through the list. Each
    // answer must still go back to the one jump at the front, although a new walk covers only the
    // newest entries.
    for (int i = 0; i < 3; i++) {
        new_code_entry(CODE_BLOCKEND);
        EXPECT_FALSE(is_reachable(CODE_FOREST));
        new_code_entry(CODE_POINT);
    }
    // Changing an entry in place leaves the end of the list as it was, so the saved result has to
    // be dropped explicitly before the next question.
    jump->kind = CODE_FOREST;
    forget_code_walk();
    EXPECT_TRUE(is_reachable(CODE_FOREST));
    new_code_entry(CODE_BLOCKEND);
    EXPECT_TRUE(is_reachable(CODE_FOREST));
    code_start.next = nullptr;
    code_last = &code_start;
    forget_code_walk();
}

// The symbols are zeroed, so c has no further label and ends the chain. Starting at any link gives
// the same answer, including c itself.
TEST(CodeList, EquatedFollowsTheChainToItsLastLabel) {
    Symbol a{}, b{}, c{};
    a.u.l.equatedto = &b;
    b.u.l.equatedto = &c;
    EXPECT_EQ(equated(&a), &c);
    EXPECT_EQ(equated(&b), &c);
    EXPECT_EQ(equated(&c), &c);
}

// Starting from a, the chain runs a, b, c, b and never returns to a. A check that compared only
// against the first label would loop forever here. The call runs in a child process, so its death
// leaves the test program alive.
TEST(CodeListDeath, EquatedRefusesACycle) {
    Symbol a{}, b{}, c{};
    a.u.l.equatedto = &b;
    b.u.l.equatedto = &c;
    c.u.l.equatedto = &b;  // a cycle that does not pass the start
    EXPECT_DEATH(equated(&a), "");
}

TEST(PrintDag, SharedNodesPrintOnceAndAreNamedByNumberAfterwards) {
    fixture::start_null_types();
    forest = nullptr;
    Symbol a{}, b{}, c{}, g{};
    a.name = "a";
    b.name = "b";
    c.name = "c";
    g.name = "g";
    // This load becomes an operand of both r1 and r2, which gives it the count of 2 in the
    // listing. In the second tree it appears only as the reference #3.
    Node *load = make_node(INDIRI4, make_node(ADDRGP4, nullptr, nullptr, &a), nullptr, nullptr);
    Node *r1 = make_node(ASGN + I + (4 << 10), make_node(ADDRGP4, nullptr, nullptr, &b), load,
                         nullptr);
    Symbol *f = arena_new<Symbol>(ARENA_FUNC);
    f->type = function_type(inttype, nullptr, 1);
    Node *call = make_node(CALL + I + (4 << 10), make_node(ADDRGP4, nullptr, nullptr, &g),
                           nullptr, f);
    Node *r2 = make_node(ASGN + I + (4 << 10), make_node(ADDRGP4, nullptr, nullptr, &c),
                         make_node(ADDI4, load, call, nullptr), nullptr);
    append_root(r1);
    // The call is a root of its own between the two assignments and is also an operand of the
    // second one. It is listed once with the mark of a root, and r2 refers to it as #5.
    append_root(call);
    append_root(r2);
    testing::internal::CaptureStderr();
    print_dag(nullptr, 2);
    // A node takes its number on the way down and is printed on the way up, after its operands.
    // The assignment is therefore numbered 1 but printed fourth, and an operand always stands
    // above the line that refers to it.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "#2   ADDRGP4 count=1 b\n"
              "#4   ADDRGP4 count=1 a\n"
              "#3   INDIRI4 count=2 #4\n"
              "'1   ASGNI4 count=0 #2 #3\n"
              "#6   ADDRGP4 count=1 g\n"
              "'5   CALLI4 count=1 #6 {int function}\n"
              "#8   ADDRGP4 count=1 c\n"
              "#9   ADDI4 count=1 #3 #5\n"
              "'7   ASGNI4 count=0 #8 #9\n");
    // A single DAG goes to standard output, numbered afresh.
    EXPECT_EQ(fixture::written([&] { print_dag(r2, 1); }),
              "#2   ADDRGP4 count=1 c\n"
              "#5   ADDRGP4 count=1 a\n"
              "#4   INDIRI4 count=2 #5\n"
              "#7   ADDRGP4 count=1 g\n"
              "#6   CALLI4 count=1 #7 {int function}\n"
              "#3   ADDI4 count=1 #4 #6\n"
              "'1   ASGNI4 count=0 #2 #3\n");
    // Numbers from 10 on take fewer blanks.
    Node *deep = make_node(ADDRGP4, nullptr, nullptr, &a);
    // Ten negations over one address make eleven nodes. The outermost is number 1 and the address,
    // reached last, is number 11, so the listing starts with two-digit numbers.
    for (int i = 0; i < 10; i++)
        deep = make_node(NEG + I + (4 << 10), deep, nullptr, nullptr);
    std::string out = fixture::written([&] { print_dag(deep, 1); });
    EXPECT_EQ(out.substr(0, out.find('\n') + 1), "#11  ADDRGP4 count=1 a\n");
    EXPECT_NE(out.find("#10  NEGI4 count=1 #11\n#9   NEGI4 count=1 #10\n"), std::string::npos);
    forest = nullptr;
}

// ------------------------------------------------------- through the front end

TEST(DataDefinitions, EachTypeEmitsItsDataInMemberOrder) {
    // The cases cover the ways an object can be filled: a string with its zero, one without room
    // for it, one with room to spare, missing elements, padding between and after members, and
    // characters listed one by one. Whatever has no value of its own appears as "space".
    COMPILE(c,
            "int a = 5;\n"
            "char s[] = \"ab\";\n"
            "char s3[3] = \"abc\";\n"
            "char s10[10] = \"abc\";\n"
            "short h[3] = {1, 2};\n"
            "struct { char c; int i; } st = {1, 2};\n"
            "int *p = &a;\n"
            "static const int k = 7;\n"
            "unsigned char u5[5] = {'a', 'b', 'c', 'd', 'e'};\n"
            "union { char c; int i; } un = {65};\n"
            "struct { int x:3, y:5; } bf = {1, 2};\n"
            "double d = 1.5;\n"
            "int m[2][2] = {1, 2, 3, 4};\n"
            "struct { int a; char b[3]; } n = {1, \"xy\"};\n"
            "unsigned short w[] = L\"ab\";\n"
            "char *str = \"hi\";\n");
    // The bit fields share a byte: x = 1 in the low three bits and y = 2 above them give 1 + 2 * 8
    // = 17, and the other three bytes of the unit are space. A segment line appears only when the
    // segment changes, so the constant k causes one switch and the next variable another. The
    // string that str points to is written last, after the pointer has already named it.
    EXPECT_EQ(c.record,
              "segment data\n"
              "export a\nglobal a\ndefconst I 4 5\n"
              "export s\nglobal s\ndefstring 3 \"ab\\000\"\n"
              "export s3\nglobal s3\ndefstring 3 \"abc\"\n"
              "export s10\nglobal s10\ndefstring 4 \"abc\\000\"\nspace 6\n"
              "export h\nglobal h\ndefconst I 2 1\ndefconst I 2 2\nspace 2\n"
              "export st\nglobal st\ndefconst I 1 1\nspace 3\ndefconst I 4 2\n"
              "export p\nglobal p\ndefaddress a\n"
              "segment lit\nglobal k\ndefconst I 4 7\n"
              "segment data\n"
              "export u5\nglobal u5\ndefstring 4 \"abcd\"\ndefstring 1 \"e\"\n"
              "export un\nglobal un\ndefconst I 1 65\nspace 3\n"
              "export bf\nglobal bf\ndefconst U 1 17\nspace 3\n"
              "export d\nglobal d\ndefconst F 8 1.5\n"
              "export m\nglobal m\ndefconst I 4 1\ndefconst I 4 2\ndefconst I 4 3\n"
              "defconst I 4 4\n"
              "export n\nglobal n\ndefconst I 4 1\ndefstring 3 \"xy\\000\"\nspace 1\n"
              "export w\nglobal w\ndefconst U 2 97\ndefconst U 2 98\ndefconst U 2 0\n"
              "export str\nglobal str\ndefaddress G1\n"
              "segment lit\nglobal G1\ndefstring 3 \"hi\\000\"\n");
}

TEST(DataDefinitions, ScalarsOfEveryTypeAreOneConstantOfTheirSize) {
    COMPILE(c,
            "char c = 'a';\nsigned char sc = -1;\nunsigned char uc = 255;\n"
            "short s = -2;\nunsigned short us = 65535;\nunsigned u = 40000;\n"
            "long l = 3;\nunsigned long ul = 5;\nlong long ll = -7;\n"
            "float f = 1.5;\nlong double ld = 2.5;\n"
            "enum e { A, B } en = B;\nvoid (*fp)(void) = 0;\nint *np = 0;\n");
    // The suffix follows the signedness of the declared type and the number after it is the size,
    // so the same bits can print differently: -1 for the signed char and 255 for the unsigned one.
    // An enumeration is written as a 4-byte integer.
    EXPECT_EQ(c.record,
              "segment data\n"
              "export c\nglobal c\ndefconst I 1 97\n"
              "export sc\nglobal sc\ndefconst I 1 -1\n"
              "export uc\nglobal uc\ndefconst U 1 255\n"
              "export s\nglobal s\ndefconst I 2 -2\n"
              "export us\nglobal us\ndefconst U 2 65535\n"
              "export u\nglobal u\ndefconst U 4 40000\n"
              "export l\nglobal l\ndefconst I 8 3\n"
              "export ul\nglobal ul\ndefconst U 8 5\n"
              "export ll\nglobal ll\ndefconst I 8 -7\n"
              "export f\nglobal f\ndefconst F 4 1.5\n"
              "export ld\nglobal ld\ndefconst F 16 2.5\n"
              "export en\nglobal en\ndefconst I 4 1\n"
              "export fp\nglobal fp\ndefconst P 4 0\n"
              "export np\nglobal np\ndefconst P 4 0\n");
}

TEST(DataDefinitions, BitFieldsFillTheirUnitFromTheTopOnBigEndianTargets) {
    // a lies at bit position 30 and b at 25 of a 4-byte unit: 001 00010
    // in the top byte.
    COMPILE(c, "struct { int a:3, b:5; int c; } s = {1, 2, 3};\n", {"-little_endian=0"});
    // The first field takes the three highest bits of the byte and the second the five below, so
    // the byte is 1 * 32 + 2 = 34. The same values filled from the low end would give 1 + 2 * 8 =
    // 17.
    EXPECT_EQ(c.record,
              "segment data\nexport s\nglobal s\n"
              "defconst U 1 34\nspace 3\ndefconst I 4 3\n");
}

// Only one value is given and only the first member takes it. The remaining three bytes of the
// unit are space, and the second field leaves no trace.
TEST(DataDefinitions, AUnionInitializesOnlyItsFirstBitField) {
    COMPILE(c, "union { int a:3; int b:5; } u = {3};\n");
    EXPECT_EQ(c.record, "segment data\nexport u\nglobal u\ndefconst U 1 3\nspace 3\n");
}

// With wchar_t as an unsigned char a wide literal looks like an ordinary string in memory, yet it
// is written element by element and not with defstring. The array without a length gets the
// closing zero as a third element, while the one of length 2 has no room for it.
TEST(DataDefinitions, WideLiteralsOfOneByteCharactersGiveOneConstantPerCharacter) {
    COMPILE(c, "unsigned char w[] = L\"ab\";\nunsigned char x[2] = L\"ab\";\n",
            {"-wchar_t=unsigned_char"});
    EXPECT_EQ(c.record,
              "segment data\nexport w\nglobal w\n"
              "defconst U 1 97\ndefconst U 1 98\ndefconst U 1 0\n"
              "export x\nglobal x\ndefconst U 1 97\ndefconst U 1 98\n");
}

TEST(DataDefinitions, BracesAndTrailingCommas) {
    COMPILE(c,
            "int x = {5};\n"
            "int y = {6,};\n"
            "int a[] = {1, 2,};\n"
            "char s[] = {\"ab\"};\n"
            "struct { int a, b; } t[2] = {{1}, 2, 3,};\n");
    // In t the inner braces close the first structure after its member a, so b becomes 4 bytes of
    // space. The values 2 and 3 then fill the second structure without braces of their own.
    EXPECT_EQ(c.record,
              "segment data\n"
              "export x\nglobal x\ndefconst I 4 5\n"
              "export y\nglobal y\ndefconst I 4 6\n"
              "export a\nglobal a\ndefconst I 4 1\ndefconst I 4 2\n"
              "export s\nglobal s\ndefstring 3 \"ab\\000\"\n"
              "export t\nglobal t\ndefconst I 4 1\nspace 4\ndefconst I 4 2\ndefconst I 4 3\n");
}

// The store to a leaves the loads of b and c in the node table, so the second b + c finds the node
// of the first. The target asked for DAGs, so the node stays shared and is written as @1 on its
// second use.
TEST(Forests, SharedValuesStayDagsForATargetThatWantsThem) {
    COMPILE(c, "int a, b, c, d;\nvoid f(void) { a = b + c; d = b + c; }\n",
            {"-wants_dag=1"});
    EXPECT_EQ(function_part(c.record, "f"),
              "function f ncalls=0\n"
              "blockbeg\n"
              "forest\n"
              "  ASGNI4(ADDRGP4 a, @1=ADDI4(INDIRI4(ADDRGP4 b), INDIRI4(ADDRGP4 c)))\n"
              "  ASGNI4(ADDRGP4 d, @1)\n"
              "blockend\n"
              "forest\n"
              "  LABELV L1\n"
              "emit\nemit\n"
              "end f\n");
}

// Without wants_dag no node may have two parents. The shared sum is stored in T1 ahead of its
// first use, and both assignments load T1. The temporary is announced as a local before the
// forest, so the target knows of it in time.
TEST(Forests, UndagRoutesSharedValuesThroughATemporary) {
    COMPILE(c, "int a, b, c, d;\nvoid f(void) { a = b + c; d = b + c; }\n");
    EXPECT_EQ(function_part(c.record, "f"),
              "function f ncalls=0\n"
              "blockbeg\n"
              "local T1\n"
              "forest\n"
              "  ASGNI4(ADDRLP4 T1, ADDI4(INDIRI4(ADDRGP4 b), INDIRI4(ADDRGP4 c)))\n"
              "  ASGNI4(ADDRGP4 a, INDIRI4(ADDRLP4 T1))\n"
              "  ASGNI4(ADDRGP4 d, INDIRI4(ADDRLP4 T1))\n"
              "blockend\n"
              "forest\n"
              "  LABELV L1\n"
              "emit\nemit\n"
              "end f\n");
}

TEST(Forests, StoresKillTheLoadsTheyMayChange) {
    // A store to a named variable drops only its own loads; a store
    // through a pointer empties the table, which ends the forest.
    COMPILE(c,
            "int x, y, z, *p;\n"
            "void f(void) { x = y; y = 1; z = y; x = y; *p = 2; z = y; }\n",
            {"-wants_dag=1"});
    // The store to y drops the load made by the first statement, so z = y needs a new one, @3. The
    // store to z does not touch y, so x = y can use @3 again. After the store through p nothing
    // may be reused, and the last assignment builds its address and load anew in a second forest.
    EXPECT_EQ(forests(c.record),
              "forest\n"
              "  ASGNI4(@1=ADDRGP4 x, INDIRI4(@2=ADDRGP4 y))\n"
              "  ASGNI4(@2, CNSTI4 1)\n"
              "  ASGNI4(ADDRGP4 z, @3=INDIRI4(@2))\n"
              "  ASGNI4(@1, @3)\n"
              "  ASGNI4(INDIRP4(ADDRGP4 p), CNSTI4 2)\n"
              "forest\n"
              "  ASGNI4(ADDRGP4 z, INDIRI4(ADDRGP4 y))\n"
              "forest\n"
              "  LABELV L1\n");
}

// The two operands are separate loads of one shared address. Computing the address once is
// harmless, but sharing the load would read the volatile object once where the source reads it
// twice.
TEST(Forests, VolatileObjectsAreReadAfreshEachTime) {
    COMPILE(c, "volatile int v;\nint y;\nvoid f(void) { y = v + v; }\n", {"-wants_dag=1"});
    EXPECT_EQ(forests(c.record),
              "forest\n"
              "  ASGNI4(ADDRGP4 y, ADDI4(INDIRI4(@1=ADDRGP4 v), INDIRI4(@1)))\n"
              "forest\n"
              "  LABELV L1\n");
}

TEST(Forests, ExpressionStatementsShareAForestUpTo200Nodes) {
    // Each statement a = K; enters one new constant: the table holds k + 1
    // nodes after the k-th, so the 200th statement (201 nodes) flushes.
    std::string body;
    for (int k = 1; k <= 210; k++)
        body += "a = " + std::to_string(k) + ";\n";
    COMPILE(c, "int a;\nvoid f(void) {\n" + body + "}\n", {"-wants_dag=1"});
    // The 210 statements split into 200 and the remaining 10. The last forest, with one root, is
    // the label at the end of the function.
    EXPECT_EQ(forest_sizes(c.record), (std::vector<int>{200, 10, 1}));
}

TEST(Forests, APostIncrementReadsTheOldValueFirst) {
    COMPILE(c, "int x, y;\nvoid f(void) { y = x++; }\n", {"-wants_dag=1"});
    // The load of the old value is listed as a root before the store, which fixes the moment of
    // reading. Both the addition and the assignment to y then refer to it as @1, so y gets the
    // value from before the increment.
    EXPECT_EQ(forests(c.record),
              "forest\n"
              "  @1=INDIRI4(@2=ADDRGP4 x)\n"
              "  ASGNI4(@2, ADDI4(@1, CNSTI4 1))\n"
              "  ASGNI4(ADDRGP4 y, @1)\n"
              "forest\n"
              "  LABELV L1\n");
}

TEST(Forests, UndagKeepsTheOldValueOfAPostIncrementInATemporary) {
    // The address of x is used twice and gets a temporary of its own; the
    // old value's temporary is announced as a local and never pruned.
    COMPILE(c, "int x, y;\nvoid f(void) { y = x++; }\n");
    // T1 keeps the address of x and T2 the value read through it. The store goes back through T1
    // and adds 1 to T2, and y is then loaded from T2, which the store does not change.
    EXPECT_EQ(function_part(c.record, "f"),
              "function f ncalls=0\n"
              "blockbeg\n"
              "local T2\n"
              "local T1\n"
              "forest\n"
              "  ASGNP4(ADDRLP4 T1, ADDRGP4 x)\n"
              "  ASGNI4(ADDRLP4 T2, INDIRI4(INDIRP4(ADDRLP4 T1)))\n"
              "  ASGNI4(INDIRP4(ADDRLP4 T1), ADDI4(INDIRI4(ADDRLP4 T2), CNSTI4 1))\n"
              "  ASGNI4(ADDRGP4 y, INDIRI4(ADDRLP4 T2))\n"
              "blockend\n"
              "forest\n"
              "  LABELV L1\n"
              "emit\nemit\n"
              "end f\n");
}

// The recording target takes arguments left to right by default, and the second compilation
// reverses that by an option. Only the argument roots change places; the call comes after all of
// them in both orders.
TEST(Forests, ArgumentsGoInTheTargetsOrder) {
    const char *text = "void k(int, int, int);\nvoid f(void) { k(1, 2, 3); }\n";
    COMPILE(ltr, text);
    EXPECT_EQ(forests(ltr.record),
              "forest\n"
              "  ARGI4(CNSTI4 1)\n  ARGI4(CNSTI4 2)\n  ARGI4(CNSTI4 3)\n"
              "  CALLV(ADDRGP4 k)\n"
              "forest\n  LABELV L1\n");
    COMPILE(rtl, text, {"-left_to_right=0"});
    EXPECT_EQ(forests(rtl.record),
              "forest\n"
              "  ARGI4(CNSTI4 3)\n  ARGI4(CNSTI4 2)\n  ARGI4(CNSTI4 1)\n"
              "  CALLV(ADDRGP4 k)\n"
              "forest\n  LABELV L1\n");
}

TEST(Forests, ACallInAnArgumentRunsFirstAndItsValueIsKept) {
    const char *text = "int g(void);\nvoid k(int, int);\nvoid f(void) { k(g(), 2); g(); }\n";
    COMPILE(dag, text, {"-wants_dag=1"});
    // The first call is a root ahead of the arguments, so its own arguments could never mix with
    // those of k. The count of 3 covers both calls of g and the one of k. The result of the last
    // call is read by nobody, so that node has no number.
    EXPECT_EQ(function_part(dag.record, "f"),
              "function f ncalls=3\n"
              "blockbeg\n"
              "forest\n"
              "  @1=CALLI4(ADDRGP4 g)\n"
              "  ARGI4(@1)\n"
              "  ARGI4(CNSTI4 2)\n"
              "  CALLV(ADDRGP4 k)\n"
              "forest\n"
              "  CALLI4(ADDRGP4 g)\n"
              "blockend\n"
              "forest\n  LABELV L1\n"
              "emit\nemit\nemit\n"
              "end f\n");
    COMPILE(tree, text);
    // In tree form the value that is used passes through T1, while the unused result of the second
    // call needs no temporary.
    EXPECT_EQ(forests(tree.record),
              "forest\n"
              "  ASGNI4(ADDRLP4 T1, CALLI4(ADDRGP4 g))\n"
              "  ARGI4(INDIRI4(ADDRLP4 T1))\n"
              "  ARGI4(CNSTI4 2)\n"
              "  CALLV(ADDRGP4 k)\n"
              "forest\n"
              "  CALLI4(ADDRGP4 g)\n"
              "forest\n  LABELV L1\n");
}

// The caller hands over the address of s as an extra argument that stands first in the argument
// list. It is therefore passed first in left-to-right order and last in the reverse order. With
// wants_callb the address is the second operand of CALLB instead, and no argument carries it.
TEST(Forests, StructureResultsWithoutCallbPassTheirAddress) {
    const char *text =
        "struct S { int a, b; };\n"
        "struct S g(int);\nstruct S h(void);\nstruct S s;\n"
        "void f(void) { s = g(1); s = h(); }\n";
    COMPILE(ltr, text);
    EXPECT_EQ(forests(ltr.record),
              "forest\n"
              "  ARGP4(ADDRGP4 s)\n  ARGI4(CNSTI4 1)\n  CALLV(ADDRGP4 g)\n"
              "forest\n"
              "  ARGP4(ADDRGP4 s)\n  CALLV(ADDRGP4 h)\n"
              "forest\n  LABELV L1\n");
    COMPILE(rtl, text, {"-left_to_right=0"});
    EXPECT_EQ(forests(rtl.record),
              "forest\n"
              "  ARGI4(CNSTI4 1)\n  ARGP4(ADDRGP4 s)\n  CALLV(ADDRGP4 g)\n"
              "forest\n"
              "  ARGP4(ADDRGP4 s)\n  CALLV(ADDRGP4 h)\n"
              "forest\n  LABELV L1\n");
    COMPILE(callb, text, {"-wants_callb=1"});
    EXPECT_EQ(forests(callb.record),
              "forest\n"
              "  ARGI4(CNSTI4 1)\n  CALLB(ADDRGP4 g, ADDRGP4 s)\n"
              "forest\n"
              "  CALLB(ADDRGP4 h, ADDRGP4 s)\n"
              "forest\n  LABELV L1\n");
}

TEST(Forests, SizesAndAlignmentsRideOnAssignmentsAndArguments) {
    COMPILE(c, "void k(char);\nchar c;\nvoid f(void) { c = 1; k(c); }\n",
            {"-wants_dag=1", "#verbose"});
    // The pair after ASGN and ARG is the size and the alignment, and the number after a conversion
    // is the size it converts from. The character is widened to int before it is passed, so the
    // argument shows 4,4 although the prototype says char.
    EXPECT_EQ(forests(c.record),
              "forest\n"
              "  ASGNI1 1,1(@1=ADDRGP4 c, CNSTI1 1)\n"
              "  ARGI4 4,4(CVII4 1(INDIRI1(@1)))\n"
              "  CALLV(ADDRGP4 k)\n"
              "forest\n  LABELV L1\n");
}

TEST(Forests, MulopsCallsListIntegerMultiplications) {
    // Each multiplication counts as a call, though both are one shared node.
    COMPILE(c, "int x, y, z;\nvoid f(void) { z = x * y + x * y; }\n", {"-mulops_calls=1"});
    // ncalls is 2 although MULI4 appears only once in the forest, because the count is raised
    // before equal nodes are merged. A target that multiplies through a library routine has to
    // know that the function is not a leaf.
    EXPECT_EQ(function_part(c.record, "f"),
              "function f ncalls=2\n"
              "blockbeg\n"
              "local T1\n"
              "forest\n"
              "  ASGNI4(ADDRLP4 T1, MULI4(INDIRI4(ADDRGP4 x), INDIRI4(ADDRGP4 y)))\n"
              "  ASGNI4(ADDRGP4 z, ADDI4(INDIRI4(ADDRLP4 T1), INDIRI4(ADDRLP4 T1)))\n"
              "blockend\n"
              "forest\n  LABELV L1\n"
              "emit\nemit\n"
              "end f\n");
    COMPILE(fl, "float u, v, w;\nvoid f(void) { w = u * v + u * v; }\n",
            {"-mulops_calls=1", "-wants_dag=1"});
    // A floating multiplication is left to the machine's own instruction, so the same option
    // leaves the count at 0 here.
    EXPECT_EQ(function_part(fl.record, "f"),
              "function f ncalls=0\n"
              "blockbeg\n"
              "forest\n"
              "  ASGNF4(ADDRGP4 w, ADDF4(@1=MULF4(INDIRF4(ADDRGP4 u), INDIRF4(ADDRGP4 v)), @1))\n"
              "blockend\n"
              "forest\n  LABELV L1\n"
              "emit\nemit\n"
              "end f\n");
}

TEST(Forests, BitFieldsAreReadAndWrittenThroughTheirUnit) {
    // Each store empties the table around itself, but its value, a
    // constant, is converted afterwards and keeps the forest open; the
    // last store's value was converted before the store.
    COMPILE(c,
            "struct { int a:3; int f:5; unsigned u:4; } s;\nint y;\n"
            "void f(void) { y = s.f; y = s.u; s.f = 0; s.f = -1; s.f = y; }\n",
            {"-wants_dag=1"});
    // The field f occupies bits 3 to 7. Reading it shifts left by 32 - 3 - 5 = 24 and then right
    // by 32 - 5 = 27, which also copies its sign. Storing 0 only clears the bits with the mask
    // 0xffffff07, and storing -1 only sets them with 248, which is 31 * 8. A value not known in
    // advance needs both: the old bits are cleared, and the new ones are shifted into place,
    // masked with 248 and merged.
    EXPECT_EQ(forests(c.record),
              "forest\n"
              "  ASGNI4(@1=ADDRGP4 y, RSHI4(LSHI4(INDIRI4(@2=ADDRGP4 s), CNSTI4 24), CNSTI4 27))\n"
              "  ASGNI4(@1, CVUI4(BANDU4(RSHU4(INDIRU4(@2), CNSTI4 8), CNSTU4 15)))\n"
              "  ASGNU4(@3=ADDRGP4 s, BANDU4(CVIU4(INDIRI4(@3)), CNSTU4 0xffffff07))\n"
              "  ASGNU4(@4=ADDRGP4 s, BORU4(CVIU4(INDIRI4(@4)), CNSTU4 248))\n"
              "  ASGNU4(@5=ADDRGP4 s, BORU4(BANDU4(CVIU4(INDIRI4(@5)), CNSTU4 0xffffff07), "
              "BANDU4(LSHU4(CVIU4(RSHI4(LSHI4(INDIRI4(ADDRGP4 y), @6=CNSTI4 27), @6)), "
              "CNSTI4 3), CNSTU4 248)))\n"
              "forest\n  LABELV L1\n");
}

TEST(Forests, ConditionsBecomeJumps) {
    COMPILE(c,
            "int a, b, y;\n"
            "void f(void) { if (a && b) y = 1; }\n"
            "void g(void) { if (a || b) y = 1; }\n"
            "void h(void) { while (!(a < b)) y = 1; }\n",
            {"-wants_dag=1"});
    // Each operand that is zero jumps straight past the body, so the body is reached only when
    // both are nonzero. The two comparisons share one constant 0.
    EXPECT_EQ(forests(function_part(c.record, "f")),
              "forest\n"
              "  EQI4 L1(INDIRI4(ADDRGP4 a), @1=CNSTI4 0)\n"
              "  EQI4 L1(INDIRI4(ADDRGP4 b), @1)\n"
              "forest\n  ASGNI4(ADDRGP4 y, CNSTI4 1)\n"
              "forest\n  LABELV L1\n"
              "forest\n  LABELV L2\n");
    // For || the first test is turned round: a nonzero a jumps to the label in front of the body,
    // and only the second test skips the body. The labels begin at L3 because the names run on
    // from function f in the same recording.
    std::string g = forests(function_part(c.record, "g"));
    const std::string either =
        "forest\n"
        "  NEI4 L3(INDIRI4(ADDRGP4 a), @1=CNSTI4 0)\n"
        "  EQI4 L4(INDIRI4(ADDRGP4 b), @1)\n"
        "  LABELV L3\n";
    EXPECT_EQ(g.substr(0, either.size()), either);
    // The loop goes on while a < b is false, so its test jumps back on the opposite comparison, a
    // >= b, with no separate negation.
    EXPECT_NE(forests(function_part(c.record, "h"))
                  .find("forest\n  GEI4 L"),
              std::string::npos);
}

TEST(Forests, ArmsOfAConditionalThatEndInALabelShareTheFollowingLabel) {
    COMPILE(c,
            "int x, z;\nvoid f1(void), g1(void), h1(void);\n"
            "void f(void) { x ? (z ? f1() : g1()) : h1(); }\n");
    // The inner conditional would need a joining label of its own, directly followed by the jump
    // of the outer one. Both of its arms instead jump to L3, where the outer conditional ends, so
    // no jump leads to another jump.
    EXPECT_EQ(forests(c.record),
              "forest\n"
              "  EQI4 L1(INDIRI4(ADDRGP4 x), CNSTI4 0)\n"
              "  EQI4 L2(INDIRI4(ADDRGP4 z), CNSTI4 0)\n"
              "  CALLV(ADDRGP4 f1)\n"
              "  JUMPV(ADDRGP4 L3)\n"
              "  LABELV L2\n"
              "  CALLV(ADDRGP4 g1)\n"
              "  JUMPV(ADDRGP4 L3)\n"
              "  LABELV L1\n"
              "  CALLV(ADDRGP4 h1)\n"
              "  LABELV L3\n"
              "forest\n  LABELV L4\n");
}

TEST(CodeWalks, ParametersPassedInAnotherFormAreCopiedFirst) {
    COMPILE(c, "int f(c) char c; { return c; }\nint g(int i) { return i; }\n");
    // In the old style of definition a char argument arrives widened to int. The first forest
    // narrows it and stores it in the parameter as the body sees it. Both sides of that store
    // print as "c", because the caller's and the callee's symbol have the same name.
    EXPECT_EQ(function_part(c.record, "f"),
              "function f ncalls=0\n"
              "blockbeg\n"
              "forest\n"
              "  ASGNI1(ADDRFP4 c, CVII1(INDIRI4(ADDRFP4 c)))\n"
              "forest\n"
              "  RETI4(CVII4(INDIRI1(ADDRFP4 c)))\n"
              "blockend\n"
              "forest\n  LABELV L1\n"
              "emit\nemit\nemit\n"
              "end f\n");
    // An int parameter arrives in the form the body uses, so no copying forest comes before the
    // return.
    EXPECT_EQ(function_part(c.record, "g"),
              "function g ncalls=0\n"
              "blockbeg\n"
              "forest\n"
              "  RETI4(INDIRI4(ADDRFP4 i))\n"
              "blockend\n"
              "forest\n  LABELV L2\n"
              "emit\nemit\n"
              "end g\n");
}

TEST(CodeWalks, JumpsReachTheLastLabelOfAChain) {
    // Label a is equated to b when the jump to b follows it at once, so the
    // jump to a arrives at b.
    COMPILE(c,
            "int x;\n"
            "void f(void) { if (x) goto a; x = 1; goto c; a: goto b; c: x = 2; b: x = 3; }\n",
            {"-wants_dag=1"});
    std::string f = forests(c.record);
    // The first unconditional jump in the text is the goto a inside the if. Its target is read
    // from the recording because the label numbers depend on the order of appearance. The 16 is
    // the length of the text searched for.
    size_t jump = f.find("  JUMPV(ADDRGP4 ");
    ASSERT_NE(jump, std::string::npos) << f;
    std::string target = f.substr(jump + 16, f.find(')', jump) - jump - 16);
    // The label that the jump names must stand directly before the forest for x = 3, the statement
    // labelled b, and not before any place that only jumps on.
    EXPECT_NE(f.find("  LABELV " + target + "\nforest\n  ASGNI4(ADDRGP4 x, CNSTI4 3)\n"),
              std::string::npos)
        << f;
}

TEST(CodeWalks, SwitchTablesHoldOneAddressPerValue) {
    // The cases 1 to 6 need six table entries, of which 4 and 5 have no case. Those two hold the
    // default label, so a value in range can index the table directly without a further
    // comparison.
    COMPILE(c,
            "int x, y;\n"
            "void f(void) { switch (x) { case 1: y = 1; case 2: y = 2; case 3: y = 3; "
            "case 6: y = 6; } }\n",
            {"-wants_dag=1"});
    std::string f = function_part(c.record, "f");
    // The table is written to the read-only segment in the middle of the function, so the lines
    // from this point to the return to the code segment are exactly the table.
    size_t table = f.find("segment lit\n");
    ASSERT_NE(table, std::string::npos) << f;
    // The dispatch forest names the default label first, then the case
    // labels appear in order.
    EXPECT_EQ(f.substr(table, f.find("segment code\n", table) + 13 - table),
              "segment lit\n"
              "global G1\n"
              "defaddress L2\ndefaddress L3\ndefaddress L4\n"
              "defaddress L1\ndefaddress L1\n"
              "defaddress L5\n"
              "segment code\n");
}

TEST(CodeWalks, DebugCallsFollowTheBlocksAndPoints) {
    COMPILE(c,
            "int f(int a)\n"
            "{\n"
            "\tint x;\n"
            "\t{\n"
            "\t\tstatic int s;\n"
            "\t\ttypedef int T;\n"
            "\t\tx = a;\n"
            "\t}\n"
            "\treturn x;\n"
            "}\n",
            {"-g", "-wants_dag=1"});
    // The forests are all built before the first debug line, since those calls belong to the
    // second walk. The static s and the typedef T are never announced as "local", and the inner
    // block is listed with no locals after its level; both reach the debugger through calls of
    // their own instead. The block levels start at 0, and every opening line has a closing one
    // with the same level.
    EXPECT_EQ(function_part(c.record, "f"),
              "function f ncalls=0\n"
              "dbgsymbol a\n"
              "blockbeg\n"
              "local x\n"
              "blockbeg\n"
              "forest\n"
              "  ASGNI4(ADDRLP4 x, INDIRI4(ADDRFP4 a))\n"
              "blockend\n"
              "forest\n"
              "  RETI4(INDIRI4(ADDRLP4 x))\n"
              "blockend\n"
              "forest\n"
              "  LABELV L1\n"
              "dbgblock { 0 x\n"
              "dbgline 2\n"
              "dbgtype T\n"
              "dbgsymbol s\n"
              "dbgblock { 1\n"
              "dbgline 4\n"
              "dbgline 7\n"
              "emit\n"
              "dbgblock } 1\n"
              "dbgline 8\n"
              "dbgline 9\n"
              "emit\n"
              "dbgblock } 0 x\n"
              "emit\n"
              "end f\n");
    EXPECT_NE(c.record.find("end f\ndbgfuncend f 10\n"), std::string::npos) << c.record;
}

TEST(CodeWalks, UnreferencedLocalsReachTheTargetOnlyWithADebugLevel) {
    const char *text = "void f(void) { int unused; int used; used = 1; }\n";
    // Keeps only the lines that announce a local, so the comparison does not depend on the forests
    // around them.
    auto locals = [](const std::string &record) {
        std::istringstream in(record);
        std::string line, out;
        while (std::getline(in, line))
            if (line.rfind("local ", 0) == 0)
                out += line + "\n";
        return out;
    };
    COMPILE(plain, text);
    EXPECT_EQ(locals(plain.record), "local used\n");
    // The busier local comes first.
    COMPILE(debug, text, {"-g"});
    EXPECT_EQ(locals(debug.record), "local used\nlocal unused\n");
}

TEST(CodeWalks, AfterAnErrorTheWalksDoNothing) {
    // compile is called directly, because the macro would stop the test at a nonzero status and
    // the undeclared y makes 1 the expected one.
    Compiled c = compile("int x;\nvoid f(void) { x = 1; y = 2; }\n");
    EXPECT_EQ(c.status, 1);
    // The target's function operation is still called, so both of its own lines are there. The
    // statement before the error was correct, yet its forest is not written either.
    EXPECT_EQ(function_part(c.record, "f"), "function f ncalls=0\nend f\n");
}
