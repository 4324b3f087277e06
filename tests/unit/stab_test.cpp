// The stabs writer, seen through the output of a small test record whose
// debug slots hold the writer's operations.
//
// The test record writes just enough text around the stabs to show where
// they fall: ".text", ".data" and ".bss" for segments, "NAME:" for each
// global and function, ".globl", and ".long", ".byte" and ".space" lines
// for data.  It writes no instructions, and it lays out frames like the
// x86/linux record: parameters from offset 20 up, locals below 0.  A
// REGISTER parameter or local of a scalar type keeps its class and gets a
// register: integer register 3 and up, or floating register 2 and up.  The
// test option "-stabprefix=X" makes the record's progbeg set the writer's
// label prefix.
//
// As in the DAG tests, each compilation runs in a fresh process (the
// compiler keeps its state in module variables for one run): `compile`
// writes the C text to a temporary folder and runs this test binary again
// on the single test StabChild.Compile, which binds the name "null" of the
// target table to the test record (or, with the option "#sun", copies the
// record into sparcsunIR and binds that), changes into the folder (or into
// a new folder NAME in it, with the option "#subdir NAME"), and calls the
// driver's entry point with the output going to the folder's "out" file.
#include "ansic.h"
#include "fixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Each writer test hands C text to compile, takes back the child's status, output and messages,
// cuts off the expected opening, renames the labels and compares what is left literally. Later
// tests pass such text on to the assembler, objdump and gdb, to see that these tools read the same
// facts from it. The rec_ functions share the two register counters, localoffset and current_seg;
// rec_function resets the per-function ones before any code is generated. StabChild.Compile is the
// child's half of compile and passes at once when its environment variable is not set.
int ansic_main(int argc, char *argv[]);

namespace {

// ------------------------------------------------------------ the test record

int next_ireg, next_freg;

// Names a place inside another symbol as base plus offset: a base named "20" with n = 4 gives
// "20+4". The base must have been named already.
void rec_address(Symbol *p, Symbol *q, int n) {
    p->x.name = format_to_interned_string("%s+%d", q->x.name, n);
}
void rec_blockbeg(FrameMark *) {}
void rec_blockend(FrameMark *) {}
void rec_defaddress(Symbol *p) { print_to_output(".long %s\n", p->x.name); }

// Only sizes 1 and 2 are masked, so a char of -1 prints as 255 and a short of -1 as 65535. Every
// other size gives a single .long line taken from the integer member of the value.
void rec_defconst(int, int size, Value v) {
    if (size == 1)
        print_to_output(".byte %d\n", (int)(v.ival & 0xff));
    else if (size == 2)
        print_to_output(".short %d\n", (int)(v.ival & 0xffff));
    else
        print_to_output(".long %d\n", (int)v.ival);
}

// Counts bytes instead of stopping at a zero, so zeros inside the string are written too. The cast
// keeps bytes from 128 up positive.
void rec_defstring(int n, const char *s) {
    for (int i = 0; i < n; i++)
        print_to_output(".byte %d\n", (unsigned char)s[i]);
}

// The order of the tests matters: a static inside a function takes the ".s" ending even if it is a
// generated symbol. The ending keeps such a static apart from a global of the same name, as with
// "buf.s" in the tests below.
void rec_namesymbol(Symbol *p) {
    if (p->scope >= LOCAL && p->sclass == STATIC)
        p->x.name = format_to_interned_string("%s.s", p->name);
    else if (p->generated)
        p->x.name = format_to_interned_string("G%s", p->name);
    else
        p->x.name = p->name;
}

void rec_emitforest(Node *) {}
void rec_export(Symbol *p) { print_to_output(".globl %s\n", p->x.name); }

// Gives a REGISTER symbol of a scalar type a register; returns whether it
// did.
bool give_register(Symbol *p) {
    if (p->sclass != REGISTER || !isscalar(p->type))
        return false;
    // The descriptor comes from the function arena, so it must not be used once that arena is
    // released.
    RegDesc *r = arena_new<RegDesc>(ARENA_FUNC);
    bool fp = isfloat(p->type);
    r->set = fp ? FPREG : IREG;
    // The two kinds count separately: in the -g1 test below r gets integer register 3, d floating
    // register 2 and k integer register 4.
    r->number = (short)(fp ? next_freg++ : next_ireg++);
    p->x.regnode = r;
    // All registers of a kind share one name, as no instruction is ever written; only the
    // descriptor tells them apart.
    p->x.name = fp ? "%f" : "%r";
    return true;
}

// Places a local that got no register below the frame base. The size is added before rounding, so
// the negative offset itself is aligned: a char gives 1 and offset -1, and an int after it gives 1
// + 4 = 5, rounded to 8, and offset -8.
void rec_local(Symbol *p) {
    if (give_register(p))
        return;
    // A REGISTER symbol that was refused a register becomes AUTO here, so that its class agrees
    // with the frame offset it is about to get.
    p->sclass = AUTO;
    // A type without an alignment, such as an incomplete one from a malformed unit, counts as
    // aligned to 1, so that roundup is never given zero.
    int align = p->type->align > 0 ? p->type->align : 1;
    localoffset = roundup(localoffset + p->type->size, align);
    p->x.offset = -localoffset;
    p->x.name = intern_decimal(p->x.offset);
}

// Lays out the parameters, then lets the front end generate and emit the body between its debug
// calls. caller and callee run in parallel, and callee's null entry ends both.
void rec_function(Symbol *f, Symbol *caller[], Symbol *callee[], int) {
    print_to_output("%s:\n", f->x.name);
    next_ireg = 3;
    next_freg = 2;
    int offset = 20;
    for (int i = 0; callee[i] != nullptr; i++) {
        Symbol *p = callee[i], *q = caller[i];
        // Both views of a parameter get the same slot. If callee then wins a register, its offset
        // stays set but its register descriptor says where the value lives.
        p->x.offset = q->x.offset = offset;
        p->x.name = q->x.name = intern_decimal(offset);
        // The caller's side is always in memory, even when the callee's is in a register. That
        // difference is what yields two stabs for one register parameter, such as "r:P1" and
        // "r:p1".
        q->sclass = AUTO;
        if (!give_register(p))
            p->sclass = AUTO;
        // Slots are whole 4-byte words of the caller's type. In the -g1 test a structure passed as
        // a pointer is at 20, an int at 24, a double at 28 and a char passed as an int at 36.
        offset += roundup(q->type->size, 4);
    }
    // Must be cleared before the code list is processed, since rec_local only adds to it;
    // otherwise a second function's locals would start below those of the first.
    localoffset = 0;
    // Generation has to come before emission: the first call passes over the code list to prepare
    // it, and emitcode then writes the prepared list.
    generate_code_list(caller, callee);
    emitcode();
}

// With no instruction selection to do, the forest goes back unchanged, and rec_emitforest later
// drops it.
Node *rec_genforest(Node *forest) { return forest; }

// In the bss segment the directive both names and reserves the storage, so the size goes on the
// same line. Elsewhere only the label is written and the data lines follow it.
void rec_global(Symbol *p) {
    if (p->u.seg == SEG_BSS)
        print_to_output(".%s %s,%d\n", p->sclass == STATIC ? "lcomm" : "comm", p->x.name,
                        p->type->size);
    else
        print_to_output("%s:\n", p->x.name);
}

void rec_import(Symbol *) {}

// The segment last passed to rec_segment, kept because rec_space has to know it.
int current_seg;

// The prefix points into the argument itself, past the 12 characters of "-stabprefix=", so argv
// must outlive the compilation. If the option is repeated, the last one wins.
void rec_progbeg(int argc, char *argv[]) {
    for (int i = 1; i < argc; i++)
        if (strncmp(argv[i], "-stabprefix=", 12) == 0)
            stablabelprefix = argv[i] + 12;
}

void rec_progend(void) {}

void rec_segment(int s) {
    current_seg = s;
    // Indexed by segment number. Numbers 3 and 4 both give ".data", and a number outside 1 to 4
    // writes nothing but is still remembered in current_seg.
    static const char *const names[] = {"", ".text\n", ".bss\n", ".data\n", ".data\n"};
    print_to_output("%s", s >= 1 && s <= 4 ? names[s] : "");
}

// In bss the .comm or .lcomm line of rec_global has reserved the bytes already, so a .space line
// there would count them twice.
void rec_space(int n) {
    if (current_seg != SEG_BSS)
        print_to_output(".space %d\n", n);
}

// Starts from the fixture's record, so each slot not set here keeps the fixture's value, and
// replaces the slots that shape the expected text. The last six hand debugging over to the writer
// under test.
Target make_stabIR() {
    Target t = fixture::fake_record();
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
    t.dbgblock = stabscope;
    t.dbgend = stabfinish;
    t.dbginit = stabstart;
    t.dbgline = stabsrcline;
    t.dbgsymbol = stabdecl;
    t.dbgtype = stabtypename;
    return t;
}

// Built during static initialization, in the parent and again in each child, so it is complete
// before any test body runs.
Target stabIR = make_stabIR();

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
    // The child's exit code, or 128 plus the signal number if a signal ended it, so an abort on
    // signal 6 shows as 134. It is -1 if no folder could be made, 126 if the child could not set
    // itself up and 127 if it could not be started.
    int status;
    std::string dir;     // the folder the compiler ran in
    std::string out;     // standard output
    std::string errors;  // standard error
};

// Runs `command` through the shell, returning its exit status and, in
// `output`, what it wrote to standard output and standard error.
int run_command(const std::string &command, std::string &output) {
    output.clear();
    // The redirection binds to the last command of the string, so for "cd X && tool" it is the
    // tool's messages that are caught.
    FILE *p = popen((command + " 2>&1").c_str(), "r");
    if (p == nullptr)
        return -1;
    char buf[4096];
    size_t n;
    // Reads up to the end before closing, so that a command with much output is not stopped by a
    // full pipe and nothing is lost.
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        output.append(buf, n);
    int ws = pclose(p);
    // A shell ended by a signal gives -1, the same as one that could not be started, so callers
    // need only test for 0.
    return WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
}

// Compiles source in a fresh folder.  With keep, the folder stays, with
// the output in its file "out", for the caller to use and remove.
Compiled compile(const std::string &source, const std::vector<std::string> &options = {"-g"},
                 bool keep = false) {
    // mkdtemp writes the chosen name over the six X's, so this must be a writable array and not a
    // string literal.
    char folder[] = "/tmp/ansic-stab-XXXXXX";
    Compiled c{-1, "", "", ""};
    if (mkdtemp(folder) == nullptr)
        return c;
    c.dir = folder;
    write_file(c.dir + "/input.c", source);
    std::string args;
    // One option a line, the form StabChild.Compile reads back. An option may hold spaces or
    // quotes, since no shell sees it, but no newline.
    for (const std::string &o : options)
        args += o + "\n";
    write_file(c.dir + "/args", args);
    pid_t pid = fork();
    if (pid == 0) {
        // Set after the fork, so only the child has it. It tells StabChild.Compile that it is to
        // act as a compiler.
        setenv("ANSIC_STAB_DIR", c.dir.c_str(), 1);
        int devnull = open("/dev/null", O_WRONLY);
        // Hides the test framework's own report. The compiler's text is not affected, as it goes
        // to the file named on its command line.
        if (devnull >= 0)
            dup2(devnull, 1);
        // Starts the same binary from the beginning, so the compiler's module variables have their
        // initial values whatever the parent has done.
        execl("/proc/self/exe", "unit_tests", "--gtest_filter=StabChild.Compile", (char *)nullptr);
        // Reached only if execl failed. _exit skips the exit handlers and the buffers copied from
        // the parent, which would otherwise be written a second time.
        _exit(127);
    }
    int ws = 0;
    waitpid(pid, &ws, 0);
    c.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
    c.out = read_file(c.dir + "/out");
    c.errors = read_file(c.dir + "/errors");
    if (keep)
        return c;
    // Files must go before folders, as rmdir removes only empty ones. A file the child never made
    // is passed over silently.
    for (const char *f : {"/input.c", "/args", "/out", "/errors"})
        unlink((c.dir + f).c_str());
    // The subfolder goes before its parent. It is empty by now, because the child writes through
    // absolute paths in the outer folder. 8 is the length of "#subdir ".
    for (const std::string &o : options)
        if (o.rfind("#subdir ", 0) == 0)
            rmdir((c.dir + "/" + o.substr(8)).c_str());
    rmdir(c.dir.c_str());
    return c;
}

// Declares var in the calling test and stops that test if the compilation failed. Messages on
// standard error also count as a failure, so even a warning is noticed. The arguments are variadic
// because the commas in a braced option list would otherwise split it.
#define COMPILE(var, ...)                                                \
    Compiled var = compile(__VA_ARGS__);                                 \
    ASSERT_EQ(var.status, 0) << var.errors << var.out;                   \
    EXPECT_EQ(var.errors, "")

// What every unit compiled with "-g" from a file named "t.c" begins with:
// the marker, the directory and file, and the fifteen basic types.
std::string prologue(const std::string &dir, const std::string &prefix = "L") {
    return ".stabs \"mox4_compiled.\",0x3c,0,0,0\n"
           ".stabs \"" + dir + "/\",0x64,0,3," + prefix + "text0\n"
           ".stabs \"t.c\",0x64,0,3," + prefix + "text0\n"
           ".text\n" +
           prefix + "text0:\n"
           ".stabs \"int:t1=r1;-2147483648;2147483647;\",128,0,0,0\n"
           ".stabs \"char:t2=r2;-128;127;\",128,0,0,0\n"
           ".stabs \"double:t3=r1;8;0;\",128,0,0,0\n"
           ".stabs \"float:t4=r1;4;0;\",128,0,0,0\n"
           ".stabs \"long double:t5=r1;8;0;\",128,0,0,0\n"
           ".stabs \"long int:t6=r1;-2147483648;2147483647;\",128,0,0,0\n"
           ".stabs \"long long int:t7=r1;-2147483648;2147483647;\",128,0,0,0\n"
           ".stabs \"short:t8=r1;-32768;32767;\",128,0,0,0\n"
           ".stabs \"signed char:t9=r1;-128;127;\",128,0,0,0\n"
           ".stabs \"unsigned char:t10=r1;0;255;\",128,0,0,0\n"
           ".stabs \"unsigned long:t11=r1;0;4294967295;\",128,0,0,0\n"
           ".stabs \"unsigned long long:t12=r1;0;4294967295;\",128,0,0,0\n"
           ".stabs \"unsigned short:t13=r1;0;65535;\",128,0,0,0\n"
           ".stabs \"unsigned int:t14=r1;0;4294967295;\",128,0,0,0\n"
           ".stabs \"void:t15=15\",128,0,0,0\n";
}

// The output after the prologue, which must be there.
std::string after_prologue(const Compiled &c, const std::string &prefix = "L") {
    std::string head = prologue(c.dir, prefix);
    if (c.out.compare(0, head.size(), head) != 0)
        return "missing prologue:\n" + c.out;
    return c.out.substr(head.size());
}

// Label numbers depend on how many numbers the front end reserves, so the
// label texts "Ln" (prefix, digits) are renamed @1, @2, ... in order of
// first appearance.
std::string rename_labels(const std::string &text, const std::string &prefix = "L") {
    std::vector<std::string> seen;
    std::string out;
    for (size_t i = 0; i < text.size();) {
        // A label starts only where no letter, digit, underscore or dot comes before it. With
        // prefix "L" this keeps the second L of ".LL2" from being read as the label "L2".
        bool at_word = i == 0 || !(isalnum((unsigned char)text[i - 1]) || text[i - 1] == '_' ||
                                   text[i - 1] == '.');
        // The length test comes before the digit test, so a prefix at the very end of the text
        // does not lead to a read past it.
        if (at_word && text.compare(i, prefix.size(), prefix) == 0 &&
            i + prefix.size() < text.size() && isdigit((unsigned char)text[i + prefix.size()])) {
            size_t j = i + prefix.size();
            // Takes the whole number, so that L1 and L12 stay different labels.
            while (j < text.size() && isdigit((unsigned char)text[j]))
                j++;
            std::string label = text.substr(i, j - i);
            size_t k = 0;
            // Finds the label's place in order of first appearance, or ends at seen.size() for a
            // new one. Places count from 0 and the printed numbers from 1.
            while (k < seen.size() && seen[k] != label)
                k++;
            if (k == seen.size())
                seen.push_back(label);
            out += "@" + std::to_string(k + 1);
            i = j;
        } else
            out += text[i++];
    }
    return out;
}

}  // namespace

// In an ordinary run of the test binary the variable is not set and this test passes without doing
// anything. With it set the process becomes the compiler and never returns to the test framework.
TEST(StabChild, Compile) {
    const char *dir = getenv("ANSIC_STAB_DIR");
    if (dir == nullptr)
        return;
    std::string d = dir;
    std::vector<std::string> options;
    bool sun = false;
    std::string where = d;
    std::istringstream in(read_file(d + "/args"));
    // The two options that start with "#" are used up here; all others go to the driver in their
    // given order.
    for (std::string line; std::getline(in, line);)
        if (line == "#sun")
            sun = true;
        else if (line.rfind("#subdir ", 0) == 0) {
            where = d + "/" + line.substr(8);
            mkdir(where.c_str(), 0700);
        } else if (!line.empty())
            options.push_back(line);
    // The folder change has to come before the driver runs, since the writer records the current
    // directory in its first stabs. Standard error moves to a file, so that compile can tell
    // messages from output.
    if (chdir(where.c_str()) != 0 || freopen((d + "/errors").c_str(), "w", stderr) == nullptr)
        _exit(126);
    Target *record = &stabIR;
    if (sun) {
        // Every slot is the same as in stabIR, so any difference in the output comes from the
        // writer's choice of form for this record.
        sparcsunIR = stabIR;
        record = &sparcsunIR;
    }
    // The table ends with an entry without a name. Only the record bound to "null" is replaced, so
    // the real targets can still be selected by name.
    for (TargetBinding *b = targets; b->name != nullptr; b++)
        if (strcmp(b->name, "null") == 0)
            b->record = record;
    // The default target stands before the test's own options, and the x86 tests rely on a later
    // -target= taking its place.
    std::vector<std::string> words = {"ansic", "-target=null"};
    words.insert(words.end(), options.begin(), options.end());
    words.push_back(d + "/input.c");
    words.push_back(d + "/out");
    // The pointers lead into the strings of words, so words must not grow or change from here on.
    std::vector<char *> argv;
    for (std::string &w : words)
        argv.push_back(w.data());
    // As for main, the array ends with a null pointer that the argument count leaves out.
    argv.push_back(nullptr);
    fixture::start_fresh_unit();
    int status = ansic_main((int)words.size(), argv.data());
    // _exit does not flush stdio buffers, so messages still held for "errors" have to be written
    // first.
    fflush(stderr);
    _exit(status);
}


namespace {

// Only the stab lines of a text.
std::string stab_lines(const std::string &text) {
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (line.rfind(".stab", 0) == 0)
            out += line + "\n";
    return out;
}

// ------------------------------------------------------------------ tests

TEST(Stab, UnitOpensWithTheDirectoryTheFileAndTheBasicTypes) {
    COMPILE(c, "# 1 \"t.c\"\nint x = 1;\n");
    EXPECT_EQ(after_prologue(c), ".data\n"
                                 ".globl x\n"
                                 "x:\n"
                                 ".long 1\n"
                                 ".stabs \"x:G1\",32,0,0,0\n"
                                 ".text\n"
                                 ".stabs \"\", 100, 0, 0,Letext\n"
                                 "Letext:\n");
}

// Without a control line the unit has no file name, and the ".text" and "Ltext0:" lines of the
// usual opening are missing as well. The expected text therefore takes the prologue only from the
// int type onwards.
TEST(Stab, WithoutAFileNameTheDirectoryAndFileStabsAreLeftOut) {
    COMPILE(c, "int x;\n");
    std::string head = prologue(c.dir);
    std::string types = head.substr(head.find(".stabs \"int:"));
    EXPECT_EQ(c.out, ".stabs \"mox4_compiled.\",0x3c,0,0,0\n" + types +
                         ".stabs \"x:G1\",32,0,0,0\n"
                         ".text\n"
                         ".stabs \"\", 100, 0, 0,Letext\n"
                         "Letext:\n"
                         ".bss\n"
                         ".globl x\n"
                         ".comm x,4\n");
}

TEST(Stab, UnsignedPlainCharRefersToItsOwnNumber) {
    COMPILE(c, "# 1 \"t.c\"\nint x;\n", {"-g", "-unsigned_char=1"});
    std::string head = prologue(c.dir);
    size_t at = head.find("char:t2=r2;-128;127;");
    ASSERT_NE(at, std::string::npos);
    // 20 is the length of "char:t2=r2;-128;127;", so just that description is exchanged and the
    // rest of the opening must be the same as for a signed char.
    head.replace(at, 20, "char:t2=r2;0;255;");
    EXPECT_EQ(c.out.substr(0, head.size()), head);
}

// x is read and written twice, so it stays in memory; y is in an inner
// block, whose level is 1.  The front end puts a source point at each
// opening brace and at the closing brace of a block whose end is reached.
const char *const blocks_source = "# 1 \"t.c\"\n"
                                  "int main(void) {\n"
                                  "    int x;\n"
                                  "    x = 1;\n"
                                  "    {\n"
                                  "        int y;\n"
                                  "        y = x;\n"
                                  "    }\n"
                                  "    return 0;\n"
                                  "}\n";

TEST(Stab, LineAndBlockStabsAreLabelledRelativeToTheFunction) {
    COMPILE(c, blocks_source);
    EXPECT_EQ(rename_labels(after_prologue(c)), ".globl main\n"
                                                ".stabs \"main:F1\",36,0,0,main\n"
                                                "main:\n"
                                                ".stabs \"x:1\",128,0,0,-4\n"
                                                ".stabn 0xc0,0,0,@1-main\n"
                                                "@1:\n"
                                                ".stabn 0x44,0,1,@2-main\n"
                                                "@2:\n"
                                                ".stabn 0x44,0,3,@3-main\n"
                                                "@3:\n"
                                                ".stabs \"y:1\",128,0,0,-8\n"
                                                ".stabn 0xc0,0,1,@4-main\n"
                                                "@4:\n"
                                                ".stabn 0x44,0,4,@5-main\n"
                                                "@5:\n"
                                                ".stabn 0x44,0,6,@6-main\n"
                                                "@6:\n"
                                                ".stabn 0xe0,0,1,@7-main\n"
                                                "@7:\n"
                                                ".stabn 0x44,0,7,@8-main\n"
                                                "@8:\n"
                                                ".stabn 0x44,0,8,@9-main\n"
                                                "@9:\n"
                                                ".stabn 0xe0,0,0,@10-main\n"
                                                "@10:\n"
                                                ".stabs \"\", 100, 0, 0,Letext\n"
                                                "Letext:\n");
}

// A .stabd line takes the current location as its value and needs no label, so nothing has to be
// renamed here. Apart from that the order, line numbers and block levels match the test above.
TEST(Stab, OnSparcSunLineAndBlockStabsAreRelativeToTheLocation) {
    COMPILE(c, blocks_source, {"-g", "#sun"});
    EXPECT_EQ(after_prologue(c), ".globl main\n"
                                 ".stabs \"main:F1\",36,0,0,main\n"
                                 "main:\n"
                                 ".stabs \"x:1\",128,0,0,-4\n"
                                 ".stabd 0xc0,0,0\n"
                                 ".stabd 0x44,0,1\n"
                                 ".stabd 0x44,0,3\n"
                                 ".stabs \"y:1\",128,0,0,-8\n"
                                 ".stabd 0xc0,0,1\n"
                                 ".stabd 0x44,0,4\n"
                                 ".stabd 0x44,0,6\n"
                                 ".stabd 0xe0,0,1\n"
                                 ".stabd 0x44,0,7\n"
                                 ".stabd 0x44,0,8\n"
                                 ".stabd 0xe0,0,0\n"
                                 ".stabs \"\", 100, 0, 0,Letext\n"
                                 "Letext:\n");
}

TEST(Stab, EveryLabelTakesThePrefixThatTheRecordSets) {
    COMPILE(c, "# 1 \"t.c\"\nint f(void) { return 0; }\n", {"-g", "-stabprefix=.LL"});
    EXPECT_EQ(rename_labels(after_prologue(c, ".LL"), ".LL"),
              ".globl f\n"
              ".stabs \"f:F1\",36,0,0,f\n"
              "f:\n"
              ".stabn 0xc0,0,0,@1-f\n"
              "@1:\n"
              ".stabn 0x44,0,1,@2-f\n"
              "@2:\n"
              ".stabn 0x44,0,1,@3-f\n"
              "@3:\n"
              ".stabn 0xe0,0,0,@4-f\n"
              "@4:\n"
              ".stabs \"\", 100, 0, 0,.LLetext\n"
              ".LLetext:\n");
}

// A file stab 0x84 is written only where the file name changes, and just before the line stab that
// needs it. Its value is the plain label, while the line stabs give a distance from f.
TEST(Stab, AnIncludedFileIsNamedGoingInAndComingBack) {
    COMPILE(c, "# 1 \"t.c\"\n"
               "int g;\n"
               "int f(void)\n"
               "{\n"
               "    g = 1;\n"
               "# 1 \"inc.h\"\n"
               "    g = 2;\n"
               "# 6 \"t.c\"\n"
               "    return g;\n"
               "}\n");
    EXPECT_EQ(rename_labels(after_prologue(c)), ".globl f\n"
                                                ".stabs \"f:F1\",36,0,0,f\n"
                                                "f:\n"
                                                ".stabn 0xc0,0,0,@1-f\n"
                                                "@1:\n"
                                                ".stabn 0x44,0,3,@2-f\n"
                                                "@2:\n"
                                                ".stabn 0x44,0,4,@3-f\n"
                                                "@3:\n"
                                                ".stabs \"inc.h\",0x84,0,0,@4\n"
                                                "@4:\n"
                                                ".stabn 0x44,0,1,@5-f\n"
                                                "@5:\n"
                                                ".stabs \"t.c\",0x84,0,0,@6\n"
                                                "@6:\n"
                                                ".stabn 0x44,0,6,@7-f\n"
                                                "@7:\n"
                                                ".stabn 0xe0,0,0,@8-f\n"
                                                "@8:\n"
                                                ".stabs \"g:G1\",32,0,0,0\n"
                                                ".stabs \"\", 100, 0, 0,Letext\n"
                                                "Letext:\n"
                                                ".bss\n"
                                                ".globl g\n"
                                                ".comm g,4\n");
}

TEST(Stab, FileNamesAreWrittenAsAssemblerStrings) {
    // The directory's quote and backslash are escaped; a control line's
    // name keeps its escapes, and a backslash left over at its end is
    // doubled.
    COMPILE(c, "# 1 \"a\\\\b.c\"\nint f(void) {\n# 1 \"x\\\"\nreturn 0; }\n",
            {"-g", "#sun", "#subdir q\"b\\s"});
    std::string out = stab_lines(c.out);
    // The folder q"b\s must come out as q\"b\\s, since the assembler would otherwise end the
    // string at the quote. The control line's a\\b.c passes through unchanged.
    EXPECT_NE(out.find(".stabs \"" + c.dir + "/q\\\"b\\\\s/\",0x64,0,3,Ltext0\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find(".stabs \"a\\\\b.c\",0x64,0,3,Ltext0\n"), std::string::npos) << out;
    EXPECT_NE(rename_labels(out).find(".stabs \"x\\\\\",0x84,0,0,@1\n"), std::string::npos) << out;
}

TEST(Stab, VariablesAreDescribedByStorageClassAndScope) {
    COMPILE(c, "# 1 \"t.c\"\n"
               "static int total = 3;\n"
               "static int f(void) {\n"
               "    static int count = 1;\n"
               "    static char buf[10];\n"
               "    extern int other;\n"
               "    typedef int local_t;\n"
               "    local_t v;\n"
               "    v = count + buf[0] + other;\n"
               "    return v + total;\n"
               "}\n"
               "int (*use)(void) = f;\n");
    // The letter gives the kind: S for a static of the file, V for one inside a function, G for a
    // global, and none for a local in the frame. Statics with an initial value use 38, and buf,
    // which has none, uses 40. An array or pointer type without a name gets a line of its own
    // before the variable that uses it.
    EXPECT_EQ(rename_labels(stab_lines(after_prologue(c))),
              ".stabs \"total:S1\",38,0,0,total\n"
              ".stabs \"f:f1\",36,0,0,f\n"
              ".stabs \"local_t:t1\",128,0,0,0\n"
              ".stabs \"other:G1\",32,0,0,0\n"
              ".stabs \":t16=ar1;0;9;2\",128,0,0,0\n"
              ".stabs \"buf:V16\",40,0,0,buf.s\n"
              ".stabs \"count:V1\",38,0,0,count.s\n"
              ".stabs \"v:1\",128,0,0,-4\n"
              ".stabn 0xc0,0,0,@1-f\n"
              ".stabn 0x44,0,2,@2-f\n"
              ".stabn 0x44,0,8,@3-f\n"
              ".stabn 0x44,0,9,@4-f\n"
              ".stabn 0xe0,0,0,@5-f\n"
              ".stabs \":t17=*18=f1\",128,0,0,0\n"
              ".stabs \"use:G17\",32,0,0,0\n"
              ".stabs \"\", 100, 0, 0,Letext\n");
}

TEST(Stab, ParametersRegistersAndStructureArguments) {
    // With -g1 register parameters stay in registers; the structure
    // argument arrives as a pointer and is described as the structure.
    // The char parameter is passed as an int, so both forms are described.
    COMPILE(c, "# 1 \"t.c\"\n"
               "struct pair { int a, b; };\n"
               "int f(struct pair p, register int r, register double d, char c) {\n"
               "    register int k;\n"
               "    k = r;\n"
               "    return p.a + c + k + (int)d;\n"
               "}\n",
            {"-g1"});
    std::string out = after_prologue(c);
    // Only the part before the first line or block stab is compared. Register 2 of the floating
    // kind appears as 34, so the writer adds 32 to tell it from integer register 2. The memory
    // offsets 20, 24, 28 and 36 follow from the slot sizes in rec_function.
    EXPECT_EQ(out.substr(0, out.find(".stabn")), ".globl f\n"
                                                 ".stabs \"f:F1\",36,0,0,f\n"
                                                 "f:\n"
                                                 ".stabs \"pair:T16=s8a:1,0,32;b:1,32,32;;\",128,0,0,0\n"
                                                 ".stabs \"p:p16\",160,0,0,20\n"
                                                 ".stabs \"r:P1\",64,0,4,3\n"
                                                 ".stabs \"r:p1\",160,0,0,24\n"
                                                 ".stabs \"d:P3\",64,0,8,34\n"
                                                 ".stabs \"d:p3\",160,0,0,28\n"
                                                 ".stabs \"c:p2\",160,0,0,36\n"
                                                 ".stabs \"c:p1\",160,0,0,36\n"
                                                 ".stabs \"k:r1\",64,0,4,4\n");
}

// With plain -g the symbol no longer has class REGISTER when the record sees it, so give_register
// refuses it and a single stab at offset 20 is left.
TEST(Stab, UnderGTwoParametersLiveInMemory) {
    COMPILE(c, "# 1 \"t.c\"\nint f(register int r) { return r; }\n");
    std::string out = after_prologue(c);
    EXPECT_EQ(out.substr(0, out.find(".stabn")), ".globl f\n"
                                                 ".stabs \"f:F1\",36,0,0,f\n"
                                                 "f:\n"
                                                 ".stabs \"r:p1\",160,0,0,20\n");
}

TEST(Stab, ALongStructureIsContinuedOnFurtherLines) {
    // The column passes 80 after m3 and again after m8.
    COMPILE(c, "# 1 \"t.c\"\n"
               "struct rec { int m0, m1, m2, m3, m4, m5, m6, m7, m8, m9; };\n");
    // Each continued piece is a complete .stabs line with the same trailing fields, ending in two
    // backslashes that the assembler reads as one. Member n has bit offset 32 * n, so m9 is at
    // 288, and s40 is the size in bytes.
    EXPECT_EQ(after_prologue(c),
              ".stabs \"rec:T16=s40m0:1,0,32;m1:1,32,32;m2:1,64,32;m3:1,96,32;\\\\\",128,0,0,0\n"
              ".stabs \"m4:1,128,32;m5:1,160,32;m6:1,192,32;m7:1,224,32;m8:1,256,32;\\\\\",128,0,0,0\n"
              ".stabs \"m9:1,288,32;;\",128,0,0,0\n"
              ".stabs \"\", 100, 0, 0,Letext\n"
              "Letext:\n");
}

// The array has 300000000 * 8 = 2400000000 bits, more than the 2147483647 a signed 32-bit number
// can hold, and it sets both the width of a and the offset of b.
TEST(Stab, BitCountsOfAHugeStructureAreNotCutShort) {
    COMPILE(c, "# 1 \"t.c\"\nstruct big { char a[300000000]; int b; };\n");
    EXPECT_EQ(stab_lines(after_prologue(c)),
              ".stabs \"big:T16=s300000004a:17=ar1;0;299999999;2,0,2400000000;"
              "b:1,2400000000,32;;\",128,0,0,0\n"
              ".stabs \"\", 100, 0, 0,Letext\n");
}

TEST(Stab, ANamedStructureInsideAnotherIsDescribedFirst) {
    // inner gets its own line before outer; the anonymous member structure
    // and the pointer are described inside outer's line.
    COMPILE(c, "# 1 \"t.c\"\n"
               "struct inner { char c; };\n"
               "struct outer { struct inner in; struct { short s; } anon; struct outer *next; };\n"
               "struct outer o = {0};\n");
    // The numbers do not follow the order of the lines: the anonymous structure has 17 and outer,
    // whose line it is in, has 18. The short after the one-byte inner is aligned to bit 16 and the
    // pointer to bit 32.
    EXPECT_EQ(stab_lines(after_prologue(c)),
              ".stabs \"inner:T16=s1c:2,0,8;;\",128,0,0,0\n"
              ".stabs \"outer:T18=s8in:16,0,8;anon:17=s2s:8,0,16;;,16,16;next:19=*18,32,32;;\","
              "128,0,0,0\n"
              ".stabs \"o:G18\",32,0,0,0\n"
              ".stabs \"\", 100, 0, 0,Letext\n");
}

TEST(Stab, AnIncompleteStructureIsACrossReferenceUntilItIsCompleted) {
    COMPILE(c, "# 1 \"t.c\"\n"
               "struct node *head = 0;\n"
               "struct node { int v; struct node *next; };\n"
               "struct later *never = 0;\n");
    // node keeps number 16 in both lines, so the pointer type written in between becomes complete
    // with the second one. later is never completed and stays a cross reference.
    EXPECT_EQ(stab_lines(after_prologue(c)), ".stabs \"node:T16=xsnode:\",128,0,0,0\n"
                                             ".stabs \":t17=*16\",128,0,0,0\n"
                                             ".stabs \"head:G17\",32,0,0,0\n"
                                             ".stabs \"later:T18=xslater:\",128,0,0,0\n"
                                             ".stabs \":t19=*18\",128,0,0,0\n"
                                             ".stabs \"never:G19\",32,0,0,0\n"
                                             ".stabs \"node:T16=s8v:1,0,32;next:17,32,32;;\","
                                             "128,0,0,0\n"
                                             ".stabs \"\", 100, 0, 0,Letext\n");
}

TEST(Stab, EnumerationConstantsWithTheirValuesAndContinuation) {
    std::string consts, line1, line2, line3;
    for (int i = 0; i < 30; i++) {
        char name[8];
        snprintf(name, sizeof name, "e%02d", i);
        consts += std::string(i ? ", " : "") + name;
        std::string item = std::string(name) + ":" + std::to_string(i) + ",";
        // The column starts at 20, restarts at 8 after a break, and grows by 6.
        (i < 10 ? line1 : i < 22 ? line2 : line3) += item;
    }
    COMPILE(c, "# 1 \"t.c\"\n"
               "enum color { red, green = 5, blue };\n"
               "enum color paint = blue;\n"
               "enum level { " + consts + " };\n");
    EXPECT_EQ(stab_lines(after_prologue(c)),
              ".stabs \"color:T16=ered:0,green:5,blue:6,;\",128,0,0,0\n"
              ".stabs \"paint:G16\",32,0,0,0\n"
              ".stabs \"level:T17=e" + line1 + "\\\\\",128,0,0,0\n"
              ".stabs \"" + line2 + "\\\\\",128,0,0,0\n"
              ".stabs \"" + line3 + ";\",128,0,0,0\n"
              ".stabs \"\", 100, 0, 0,Letext\n");
}

// a takes bits 0 to 2 and b bits 3 to 7 of the first word, c is the word at bit 32 and d starts
// the next at 64. The same text is expected for both settings, so the offsets must not depend on
// where a field lies in memory.
TEST(Stab, BitFieldOffsetsCountFromTheFirstBitOnEitherByteOrder) {
    for (const char *order : {"-little_endian=1", "-little_endian=0"}) {
        COMPILE(c, "# 1 \"t.c\"\nstruct bits { unsigned a:3; unsigned b:5; int c; unsigned d:1; };\n",
                {"-g", order});
        EXPECT_EQ(stab_lines(after_prologue(c)),
                  ".stabs \"bits:T16=s12a:14,0,3;b:14,3,5;c:1,32,32;d:14,64,1;;\",128,0,0,0\n"
                  ".stabs \"\", 100, 0, 0,Letext\n")
            << order;
    }
}

// Qualifiers leave no trace: flag is plain type 1, and self, a pointer to a const structure,
// refers to the structure's own number 17.
TEST(Stab, QualifiedTypesShareTheNumberOfTheirBase) {
    COMPILE(c, "# 1 \"t.c\"\n"
               "char *const name = 0;\n"
               "const volatile int flag = 1;\n"
               "struct s { const struct s *self; } const cs = {0};\n");
    EXPECT_EQ(stab_lines(after_prologue(c)), ".stabs \":t16=*2\",128,0,0,0\n"
                                             ".stabs \"name:G16\",32,0,0,0\n"
                                             ".stabs \"flag:G1\",32,0,0,0\n"
                                             ".stabs \"s:T17=s4self:18=*17,0,32;;\",128,0,0,0\n"
                                             ".stabs \"cs:G17\",32,0,0,0\n"
                                             ".stabs \"\", 100, 0, 0,Letext\n");
}

TEST(Stab, ArraysUnionsAndTypedefs) {
    COMPILE(c, "# 1 \"t.c\"\n"
               "typedef int vec[];\n"
               "typedef unsigned long ulong_t;\n"
               "union u { int i; char c[4]; double d; };\n"
               "typedef void handler(int);\n");
    // The tag is described first, then the typedefs, newest first.
    EXPECT_EQ(stab_lines(after_prologue(c)),
              ".stabs \"u:T16=u8i:1,0,32;c:17=ar1;0;3;2,0,32;d:3,0,64;;\",128,0,0,0\n"
              ".stabs \":t18=f15\",128,0,0,0\n"
              ".stabs \"handler:t18\",128,0,0,0\n"
              ".stabs \"ulong_t:t11\",128,0,0,0\n"
              ".stabs \":t19=ar1;0;-1;1\",128,0,0,0\n"
              ".stabs \"vec:t19\",128,0,0,0\n"
              ".stabs \"\", 100, 0, 0,Letext\n");
}

TEST(Stab, TentativeDefinitionsAreDescribedBeforeTheEndOfText) {
    // The front end defines them after the end of the unit's stabs, where a
    // debugger no longer reads stabs; an array without a size gets one
    // element.
    COMPILE(c, "# 1 \"t.c\"\n"
               "int count;\n"
               "static short s;\n"
               "int table[];\n");
    // The newest comes first, in the stabs as well as in the storage lines after the end label.
    // table has become an array of one element, hence the upper bound 0 and 4 bytes of storage.
    EXPECT_EQ(after_prologue(c), ".stabs \":t16=ar1;0;0;1\",128,0,0,0\n"
                                 ".stabs \"table:G16\",32,0,0,0\n"
                                 ".stabs \"s:S8\",40,0,0,s\n"
                                 ".stabs \"count:G1\",32,0,0,0\n"
                                 ".stabs \"\", 100, 0, 0,Letext\n"
                                 "Letext:\n"
                                 ".bss\n"
                                 ".globl table\n"
                                 ".comm table,4\n"
                                 ".lcomm s,2\n"
                                 ".globl count\n"
                                 ".comm count,4\n");
}

TEST(Stab, TooManyTypesIsAnError) {
    // 15 basic types, then 33 structures, each under 1000 pointers.
    std::string source = "# 1 \"t.c\"\n";
    // Each round adds 1001 types. After 32 rounds there are 15 + 32032 = 32047, still within the
    // limit, and the 33rd brings the total to 33048 and crosses it.
    for (int i = 1; i <= 33; i++)
        source += "struct t" + std::to_string(i) + " " + std::string(1000, '*') + "p" +
                  std::to_string(i) + ";\n";
    // Called without COMPILE, which would stop the test at the exit status 1 that is expected
    // here.
    Compiled c = compile(source);
    EXPECT_EQ(c.status, 1);
    size_t first = c.errors.find("more than 32767 types for debugging information\n");
    EXPECT_NE(first, std::string::npos) << c.errors;
    // The message must come once for the unit, not again for every further type beyond the limit.
    EXPECT_EQ(c.errors.find("more than 32767 types", first + 1), std::string::npos) << c.errors;
}

// Malformed units reach the writer with incomplete and erroneous types and
// symbols; it must neither crash nor fail an assertion.
TEST(Stab, MalformedUnitsAreDescribedWithoutFailing) {
    const char *const sources[] = {
        "typedef int T = 1;",
        "enum E e = 1;",
        "enum E *pe = 0;",
        "struct S s = {1};",
        "register int x = 1;",
        "auto int y = 1;",
        "int f(struct S s) { return 0; }",
        "struct S { struct S s; int a; } v;",
        "void v;",
        "int a[][];",
        "static int y[];",
        "int f(void) { struct T *p; struct T { int a; } t; return p->a + t.a; }",
        "int f(x) int x; { return x; }",
        "int f(int a, ...) { return a; }",
        "int f(int a) { return a +; }",
        "extern struct S es; struct S *p = &es;",
        "struct { int a; } *p = 0;",
        "int f(void) { extern int g(void); static int h(void); return g() + h(); }",
        "int f(void) { register struct { int a; } r; r.a = 1; return r.a; }",
        "typedef int F(void); F g = 0;",
        "struct S; int f(struct S *p) { return 0; } struct S { int a; };",
        "struct S f(struct S s) { return s; }",
        "int f(void) { int (*p)[]; return 0; } int (*q)[5][] = 0;",
        "union { int : 3; int b : 40; } bad;",
        "int f(void) { goto done; { int x; done: return x; } }",
    };
    for (const char *source : sources)
        for (const char *level : {"-g", "-g1", "-g3"}) {
            Compiled c = compile(std::string("# 1 \"t.c\"\n") + source + "\n", {level});
            // The messages are searched because the status alone is not enough: a sanitizer may
            // report a problem and still leave an exit code of 0 or 1.
            bool sanitizer = c.errors.find("Sanitizer") != std::string::npos ||
                             c.errors.find("runtime error") != std::string::npos;
            EXPECT_TRUE((c.status == 0 || c.status == 1) && !sanitizer)
                << source << " " << level << ": status " << c.status << "\n"
                << c.errors;
        }
}

// A golden output of each form, assembled by the GNU assembler for 32-bit
// x86, must give the stabs it describes.
struct StabEntry {
    std::string type;
    int desc;
    // Unsigned and 32 bits wide, so a frame offset of -4 is found here as 0xfffffffc.
    unsigned value;
    std::string text;
};

// Assembles source and returns the stabs that objdump finds in the object file. An empty result
// means that some step failed; messages then holds what the assembler said, and it also holds
// warnings when the assembler succeeds.
std::vector<StabEntry> assembled_stabs(const std::string &source, std::string &messages) {
    char folder[] = "/tmp/ansic-stab-as-XXXXXX";
    std::vector<StabEntry> entries;
    if (mkdtemp(folder) == nullptr)
        return entries;
    std::string dir = folder;
    write_file(dir + "/t.s", source);
    std::string dump;
    // objdump runs only if the assembler succeeded, and its text goes to a separate string so that
    // messages stays the assembler's alone.
    if (run_command("as --32 -o " + dir + "/t.o " + dir + "/t.s", messages) == 0 &&
        run_command("objdump -G " + dir + "/t.o", dump) == 0) {
        std::istringstream in(dump);
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            std::string num, type, other, value, strx, text;
            int desc;
            // Drops everything that is not a stab of the source: blank lines, the table's heading,
            // where no number can be read for desc, and the section's own header entry, which is
            // numbered -1.
            if (!(fields >> num >> type >> other >> desc >> value >> strx) || num == "-1" ||
                !isdigit((unsigned char)num[0]))
                continue;
            // The text is read as the rest of the line, since it may hold spaces, as in "long
            // double:t5". Line and block stabs have none and give an empty string.
            std::getline(fields, text);
            size_t b = text.find_first_not_of(' ');
            text = b == std::string::npos ? "" : text.substr(b);
            entries.push_back({type, desc, (unsigned)std::stoul(value, nullptr, 16), text});
        }
    }
    unlink((dir + "/t.s").c_str());
    unlink((dir + "/t.o").c_str());
    rmdir(dir.c_str());
    return entries;
}

// Asks with --32, so an assembler that exists but does not know this option counts as missing, and
// the tests that need it are skipped.
bool have_assembler() {
    std::string out;
    return run_command("as --32 --version", out) == 0;
}

TEST(Stab, GoldenOutputAssemblesToTheStabsItDescribes) {
    if (!have_assembler())
        GTEST_SKIP() << "no GNU assembler for 32-bit x86";
    // What the record writes for a function with an inner block, as the
    // tests above expect it, with a few instructions in place so that the
    // labels have distinct addresses.
    const std::string golden = ".stabs \"mox4_compiled.\",0x3c,0,0,0\n"
                               ".stabs \"/work/\",0x64,0,3,.LLtext0\n"
                               ".stabs \"t.c\",0x64,0,3,.LLtext0\n"
                               ".text\n"
                               ".LLtext0:\n"
                               ".stabs \"int:t1=r1;-2147483648;2147483647;\",128,0,0,0\n"
                               ".stabs \"rec:T16=s40m0:1,0,32;m1:1,32,32;\\\\\",128,0,0,0\n"
                               ".stabs \"m2:1,64,32;;\",128,0,0,0\n"
                               ".globl main\n"
                               ".stabs \"main:F1\",36,0,0,main\n"
                               "main:\n"
                               ".stabs \"x:1\",128,0,0,-4\n"
                               ".stabn 0xc0,0,0,.LL2-main\n"
                               ".LL2:\n"
                               "nop\n"
                               ".stabn 0x44,0,3,.LL3-main\n"
                               ".LL3:\n"
                               "nop\n"
                               ".stabs \"inc.h\",0x84,0,0,.LL4\n"
                               ".LL4:\n"
                               ".stabn 0x44,0,1,.LL5-main\n"
                               ".LL5:\n"
                               "nop\n"
                               ".stabs \"r:r1\",64,0,4,3\n"
                               ".stabn 0xe0,0,0,.LL6-main\n"
                               ".LL6:\n"
                               ".stabs \"g:G1\",32,0,0,0\n"
                               ".stabs \"s:S1\",40,0,0,s\n"
                               ".stabs \"\", 100, 0, 0,.LLetext\n"
                               ".LLetext:\n"
                               ".lcomm s,4\n";
    std::string messages;
    // The text is assembled as it stands here, without running the compiler. The tests above tie
    // the writer to these forms, and this one ties the forms to what the assembler makes of them.
    std::vector<StabEntry> got = assembled_stabs(golden, messages);
    EXPECT_EQ(messages, "");
    // Of the two backslashes that end the continued rec line only one is left after assembly.
    std::vector<StabEntry> want = {
        {"OPT", 0, 0, "mox4_compiled."},
        {"SO", 3, 0, "/work/"},
        {"SO", 3, 0, "t.c"},
        {"LSYM", 0, 0, "int:t1=r1;-2147483648;2147483647;"},
        {"LSYM", 0, 0, "rec:T16=s40m0:1,0,32;m1:1,32,32;\\"},
        {"LSYM", 0, 0, "m2:1,64,32;;"},
        {"FUN", 0, 0, "main:F1"},
        {"LSYM", 0, 0xfffffffc, "x:1"},
        {"LBRAC", 0, 0, ""},
        {"SLINE", 3, 1, ""},
        {"SOL", 0, 2, "inc.h"},
        {"SLINE", 1, 2, ""},
        {"RSYM", 4, 3, "r:r1"},
        {"RBRAC", 0, 3, ""},
        {"GSYM", 0, 0, "g:G1"},
        {"LCSYM", 0, 0, "s:S1"},
        {"SO", 0, 3, ""},
    };
    // Must stop the test on a different count, since the loop uses one index for both lists.
    ASSERT_EQ(got.size(), want.size()) << messages;
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_EQ(got[i].type, want[i].type) << i;
        EXPECT_EQ(got[i].desc, want[i].desc) << i;
        EXPECT_EQ(got[i].value, want[i].value) << i;
        EXPECT_EQ(got[i].text, want[i].text) << i;
    }
}

TEST(Stab, GoldenSunOutputAssemblesToTheStabsItDescribes) {
    if (!have_assembler())
        GTEST_SKIP() << "no GNU assembler for 32-bit x86";
    // Each .stabd takes the address where it stands: 0 for the opening block, 1 after the first
    // nop and 2 after the second. The end label is at 2 as well.
    const std::string golden = ".stabs \"mox4_compiled.\",0x3c,0,0,0\n"
                               ".stabs \"t.c\",0x64,0,3,Ltext0\n"
                               ".text\n"
                               "Ltext0:\n"
                               ".stabs \"main:F1\",36,0,0,main\n"
                               "main:\n"
                               ".stabd 0xc0,0,0\n"
                               "nop\n"
                               ".stabd 0x44,0,3\n"
                               "nop\n"
                               ".stabd 0xe0,0,0\n"
                               ".stabs \"\", 100, 0, 0,Letext\n"
                               "Letext:\n";
    std::string messages;
    std::vector<StabEntry> got = assembled_stabs(golden, messages);
    EXPECT_EQ(messages, "");
    std::vector<StabEntry> want = {
        {"OPT", 0, 0, "mox4_compiled."}, {"SO", 3, 0, "t.c"},    {"FUN", 0, 0, "main:F1"},
        {"LBRAC", 0, 0, ""},             {"SLINE", 3, 1, ""},     {"RBRAC", 0, 2, ""},
        {"SO", 0, 2, ""},
    };
    ASSERT_EQ(got.size(), want.size()) << messages;
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_EQ(got[i].type, want[i].type) << i;
        EXPECT_EQ(got[i].desc, want[i].desc) << i;
        EXPECT_EQ(got[i].value, want[i].value) << i;
        EXPECT_EQ(got[i].text, want[i].text) << i;
    }
}

// --------------------------------------------------- x86/linux end to end

bool have_tool(const std::string &command) {
    std::string out;
    return run_command(command, out) == 0;
}

// The C texts of this repository's programs that must compile cleanly.
std::vector<std::filesystem::path> repository_programs() {
    // Two steps up from this file is the tests folder, so the source tree must still be where it
    // was when the test was built.
    std::filesystem::path root = std::filesystem::path(__FILE__).parent_path().parent_path();
    std::vector<std::filesystem::path> programs;
    for (const char *folder : {"run", "e2e/valid"}) {
        std::error_code ec;
        // With an error code instead of exceptions, a folder that is missing or cannot be read
        // ends its loop and adds no further programs.
        for (auto it = std::filesystem::recursive_directory_iterator(root / folder, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->path().extension() == ".c")
                programs.push_back(it->path());
    }
    // The order in which a folder is read is not fixed; sorting makes runs and their failure
    // reports comparable.
    std::sort(programs.begin(), programs.end());
    return programs;
}

TEST(StabX86, DebugOutputOfEveryProgramAssemblesWithoutMessages) {
    if (!have_assembler())
        GTEST_SKIP() << "no GNU assembler for 32-bit x86";
    std::vector<std::filesystem::path> programs = repository_programs();
    // Guards against passing with nothing tested if the folders are not found.
    ASSERT_FALSE(programs.empty());
    for (const std::filesystem::path &program : programs) {
        // The control line gives the unit a file name, without which the directory and file stabs
        // would be left out. The later -target= replaces the test record by the real x86 one.
        Compiled c = compile("# 1 \"" + program.filename().string() + "\"\n" +
                                 read_file(program.string()),
                             {"-g", "-target=x86/linux"});
        // The sanitizer checks come before the status is looked at, so they also cover programs
        // that the compiler rejects.
        EXPECT_EQ(c.errors.find("Sanitizer"), std::string::npos) << program << c.errors;
        EXPECT_EQ(c.errors.find("runtime error"), std::string::npos) << program << c.errors;
        if (c.status != 0)
            continue;  // a case that expects diagnostics
        std::string messages;
        std::vector<StabEntry> stabs = assembled_stabs(c.out, messages);
        EXPECT_EQ(messages, "") << program;
        EXPECT_FALSE(stabs.empty()) << program;
    }
}

// Under "-g" the x86/linux prologue also sets ebp right after saving it and
// describes the frame with call frame directives; the function's first
// byte gets the line of its definition.
TEST(StabX86, DebuggingDescribesTheFrameAroundThePrologue) {
    const char *const source = "# 1 \"f.c\"\nint f(int a)\n{\n    return a + 1;\n}\n";
    // After the call and the push of ebp the frame address is esp + 8, and the saved ebp is 8
    // below it. From the movl on it is followed through ebp, which stays fixed while more
    // registers are pushed.
    const std::string head = "f:\n"
                             ".cfi_startproc\n"
                             ".stabn 0x44,0,1,@1-f\n"
                             "@1:\n"
                             "pushl %ebp\n"
                             ".cfi_def_cfa_offset 8\n"
                             ".cfi_offset %ebp,-8\n"
                             "movl %esp,%ebp\n"
                             ".cfi_def_cfa_register %ebp\n";
    // The three pushes put ebx, esi and edi at 12, 16 and 20 below the frame address. ebp is then
    // moved down to esp, so the frame address becomes ebp + 20. Four saved registers and the
    // return address take those 20 bytes, which is why parameter a has offset 20.
    const std::string saves = "pushl %ebx\n"
                              ".cfi_offset %ebx,-12\n"
                              "pushl %esi\n"
                              ".cfi_offset %esi,-16\n"
                              "pushl %edi\n"
                              ".cfi_offset %edi,-20\n"
                              "movl %esp,%ebp\n"
                              ".cfi_def_cfa %ebp,20\n"
                              ".stabs \"a:p1\",160,0,0,20\n";
    // With -p this comes between the two parts of the prologue, when ebp already points at the
    // saved ebp but the other registers have not been pushed.
    const std::string profile = ".data\n"
                                ".align 4\n"
                                ".LP0:\n"
                                ".long 0\n"
                                ".text\n"
                                "movl $.LP0,%edx\n"
                                "call mcount\n";
    // The pops run in the reverse order of the pushes. Once ebp has its old value it can no longer
    // describe the frame, so the frame address goes back to esp + 4, just above the return
    // address.
    const std::string tail = "movl %ebp,%esp\n"
                             "popl %edi\n"
                             "popl %esi\n"
                             "popl %ebx\n"
                             "popl %ebp\n"
                             ".cfi_def_cfa %esp,4\n"
                             "ret\n"
                             ".cfi_endproc\n";
    for (bool profiling : {false, true}) {
        std::vector<std::string> options = {"-g", "-target=x86/linux"};
        if (profiling)
            options.push_back("-p");
        Compiled c = compile(source, options);
        ASSERT_EQ(c.status, 0) << c.errors;
        std::string out = rename_labels(c.out, ".LL");
        size_t start = out.find("f:\n"), end = out.find(".cfi_endproc\n");
        ASSERT_NE(start, std::string::npos) << out;
        ASSERT_NE(end, std::string::npos) << out;
        // 13 is the length of ".cfi_endproc\n", so the piece includes that line. Only its
        // beginning and end are compared; the code for the body in between may change freely.
        std::string body = out.substr(start, end + 13 - start);
        std::string prologue = head + (profiling ? profile : "") + saves;
        EXPECT_EQ(body.substr(0, prologue.size()), prologue) << profiling;
        // Keeps the subtraction below from wrapping round when the function's text is shorter than
        // the tail.
        ASSERT_GE(body.size(), tail.size());
        EXPECT_EQ(body.substr(body.size() - tail.size()), tail) << profiling;
    }
}

// For folders that compile was told to keep: removes them with whatever the test has added. Errors
// are ignored, since cleaning up should not fail a test.
void remove_folder(const std::string &dir) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// The program that gdb runs: lines 1-9 and 12-33 come from "prog.c", line
// 1 of "helper.h" holds the unit's first function.  i and sum live in
// registers, factor, p and terms in scale's frame; calls is a static of an
// inner block; the other variables are globals.
const char *const prog_lines[] = {
    "struct point { int x, y; };",
    "typedef struct point Point;",
    "enum color { red, green, blue };",
    "struct point origin = {3, 4};",
    "struct point corner;",
    "Point *pp = &origin;",
    "enum color paint = green;",
    "int squares[5] = {0, 1, 4, 9, 16};",
    "static int hidden = 7;",
    "",
    "",
    "int scale(int factor, struct point *p)",
    "{",
    "    int terms[2];",
    "    terms[0] = p->x;",
    "    terms[1] = p->y;",
    "    {",
    "        static int calls;",
    "        calls = calls + 1;",
    "        return factor * (terms[0] + terms[1]) + hidden + calls;",
    "    }",
    "}",
    "",
    "int main(void)",
    "{",
    "    int i, sum;",
    "    corner.x = 10;",
    "    corner.y = twice(10);",
    "    sum = 0;",
    "    for (i = 0; i < 5; i++)",
    "        sum = sum + squares[i];",
    "    return scale(2, &origin) + sum == 52 ? 0 : 1;",
    "}",
};
const char *const helper_line = "static int twice(int v) { return v + v; }";

TEST(StabX86, GdbStopsAtFunctionsAndLinesAndPrintsVariablesAndTypes) {
    if (!have_assembler() || !have_tool("gdb --version"))
        GTEST_SKIP() << "no GNU assembler for 32-bit x86 or no gdb";
    std::string source = "# 1 \"prog.c\"\n", file;
    for (int i = 0; i < NELEMS(prog_lines); i++) {
        file += std::string(prog_lines[i]) + "\n";
        if (i == 9)  // lines 10 and 11 of prog.c: the helper comes from helper.h
            source += "# 1 \"helper.h\"\n" + std::string(helper_line) + "\n# 12 \"prog.c\"\n";
        else if (i != 10)
            source += std::string(prog_lines[i]) + "\n";
    }
    Compiled c = compile(source, {"-g", "-target=x86/linux"}, true);
    ASSERT_EQ(c.status, 0) << c.errors;
    // gdb looks for the sources in the directory recorded in the stabs, which is the folder the
    // compiler ran in.
    write_file(c.dir + "/prog.c", file);
    write_file(c.dir + "/helper.h", std::string(helper_line) + "\n");
    write_file(c.dir + "/prog.s", c.out);
    std::string messages;
    // prog.s does not say whether it needs an executable stack. The assembler option answers that
    // for it, as a linker warning would break the check for empty messages below.
    if (run_command("cd " + c.dir + " && gcc -m32 -no-pie -Wa,--noexecstack prog.s -o prog",
                    messages) != 0) {
        // Comes before the skip, which leaves the test at once.
        remove_folder(c.dir);
        GTEST_SKIP() << "cannot link 32-bit programs: " << messages;
    }
    EXPECT_EQ(messages, "");
    // The third breakpoint stops when i is 3, before that element is added, so sum is 0 + 1 + 4 =
    // 5. The fourth stops before calls is increased, so it is still 0. finish then shows 2 * (3 +
    // 4) + 7 + 1 = 22, and with the full sum of 30 that makes the 52 main tests for, so the
    // program exits with 0.
    write_file(c.dir + "/commands", "break twice\n"
                                    "break scale\n"
                                    "break prog.c:31 if i == 3\n"
                                    "break prog.c:19\n"
                                    "run\n"
                                    "print v\n"
                                    "bt\n"
                                    "continue\n"
                                    "print i\n"
                                    "print sum\n"
                                    "print origin\n"
                                    "print corner\n"
                                    "print squares\n"
                                    "print squares[3] + hidden\n"
                                    "print paint\n"
                                    "print pp->y\n"
                                    "ptype struct point\n"
                                    "whatis squares\n"
                                    "bt\n"
                                    "continue\n"
                                    "print factor\n"
                                    "print p->y\n"
                                    "print *p\n"
                                    "continue\n"
                                    "print terms\n"
                                    "print calls\n"
                                    "print factor\n"
                                    "bt\n"
                                    "finish\n"
                                    "continue\n");
    std::string out;
    // -nx keeps a user's own gdb settings from changing the output, and -batch ends gdb after the
    // last command. Its exit status is not used; the text decides.
    run_command("cd " + c.dir + " && gdb -nx -batch -x commands ./prog", out);
    remove_folder(c.dir);
    // Each piece in order: where gdb stops, then what it prints.  The
    // breakpoint by name on the unit's first function stops on its line,
    // parameters and frame locals are found through the frame base, the
    // block's static through its scope, and the callers through the
    // frame description.
    const char *const expected[] = {
        "Breakpoint 1 at ",
        ": file helper.h, line 1.",
        "Breakpoint 2 at ",
        ": file prog.c, line 15.",
        "Breakpoint 3 at ",
        ": file prog.c, line 31.",
        "Breakpoint 4 at ",
        ": file prog.c, line 19.",
        "Breakpoint 1, twice (v=10) at helper.h:1\n1\tstatic int twice(int v) { return v + v; }\n",
        "$1 = 10\n",
        "#0  twice (v=10) at helper.h:1\n#1  0x",
        " in main () at prog.c:28\n",
        "Breakpoint 3, main () at prog.c:31\n31\t        sum = sum + squares[i];\n",
        "$2 = 3\n",
        "$3 = 5\n",
        "$4 = {x = 3, y = 4}\n",
        "$5 = {x = 10, y = 20}\n",
        "$6 = {0, 1, 4, 9, 16}\n",
        "$7 = 16\n",
        "$8 = green\n",
        "$9 = 4\n",
        "type = struct point {\n    int x;\n    int y;\n}\n",
        "type = int [5]\n",
        "#0  main () at prog.c:31\n",
        "Breakpoint 2, scale (factor=2, p=0x",
        ") at prog.c:15\n15\t    terms[0] = p->x;\n",
        "$10 = 2\n",
        "$11 = 4\n",
        "$12 = {x = 3, y = 4}\n",
        "Breakpoint 4, scale (factor=2, p=0x",
        ") at prog.c:19\n19\t        calls = calls + 1;\n",
        "$13 = {3, 4}\n",
        "$14 = 0\n",
        "$15 = 2\n",
        "#0  scale (factor=2, p=0x",
        ") at prog.c:19\n#1  0x",
        " in main () at prog.c:32\n",
        " in main () at prog.c:32\n32\t    return scale(2, &origin) + sum == 52 ? 0 : 1;\n",
        "Value returned is $16 = 22\n",
        "exited normally",
    };
    size_t at = 0;
    // Each search starts behind the piece found before, so the pieces must appear in this order
    // and a repeated text cannot be matched twice. The first missing piece ends the loop, as the
    // later ones would then say nothing more.
    for (const char *piece : expected) {
        size_t found = out.find(piece, at);
        EXPECT_NE(found, std::string::npos) << "missing, in order: " << piece << "\n" << out;
        if (found == std::string::npos)
            break;
        at = found + strlen(piece);
    }
}

}  // namespace
