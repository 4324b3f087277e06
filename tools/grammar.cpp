// grammar.cpp: reads a grammar file, resolves a base grammar and its list of
// changes into one list of rows, analyses the rules (nonterminal numbering,
// terminals and their operator codes, choice-field layout, chain rules,
// read-register rules), and checks what the file states about itself.
// Every message names the file and line it is about; reading goes on after
// an error in a row, so one run reports every bad row of a file.
#include "mkmatcher.h"

#include "ansic.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace {

// Running total of messages printed since read_grammar last reset it. Functions that may report
// several problems save it on entry and return whether it is still the same at the end, so they
// can go on after an error and still tell their caller about it.
int errors;

// A Loc whose line is 0 stands for the file as a whole, and the message then carries no line
// number. The text goes through printf formatting, so a directive name inside fmt needs a doubled
// percent sign.
void error(const Loc &loc, const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    if (loc.line > 0)
        fprintf(stderr, "%s:%d: ", loc.file.c_str(), loc.line);
    else
        fprintf(stderr, "%s: ", loc.file.c_str());
    vfprintf(stderr, fmt, ap);
    fputc('\n', stderr);
    va_end(ap);
    errors++;
}

// ------------------------------------------------------------ operator names

struct Generic {
    const char *name;
    // The operator index shifted left by four, which leaves the low four bits for the type suffix.
    // Index 5, for instance, gives 80.
    int code;
};

const Generic generics[] = {
#define ANSIC_MKGEN(name, index) {#name, (index) << 4},
    ANSIC_GENERIC_OPS(ANSIC_MKGEN)
#undef ANSIC_MKGEN
    // The generic operator of index 5 carries inline assembly text.
    {"IASM", 5 << 4},
};

// Zero means that the letter is no type suffix; parse_opname relies on this to reject a candidate
// before it builds a code.
int suffix_code(char c) {
    switch (c) {
    case 'F': return F;
    case 'I': return I;
    case 'U': return U;
    case 'P': return P;
    case 'V': return V;
    case 'B': return B;
    }
    return 0;
}

// Parses an operator name (generic name, type suffix, optional size).  The
// result is 0 when the name is no operator, 1 for an operator without a
// size and 2 for one with a size; code receives the operator code.
int parse_opname(const std::string &s, int &code) {
    // Until a candidate passes every test below, best stays 0 and code keeps the caller's value. A
    // caller that reads code after a failed parse has to set it beforehand, as classify does.
    int best = 0;
    size_t bestlen = 0;
    for (const Generic &g : generics) {
        size_t n = strlen(g.name);
        // The longest generic name that fits wins, whatever the order of the table, because a
        // candidate no longer than the best so far is skipped. The last test demands at least one
        // character after the generic name, so a name without a type suffix is no operator.
        if (n <= bestlen || s.compare(0, n, g.name) != 0 || s.size() <= n)
            continue;
        int suffix = suffix_code(s[n]);
        if (!suffix)
            continue;
        std::string digits = s.substr(n + 1);
        int size = 0;
        if (!digits.empty()) {
            // A size is one or two digits without a leading zero, so "04" is refused and a size of
            // 0 cannot be written. Zero in the size bits can therefore stand for "no size".
            if (digits[0] == '0' || digits.size() > 2)
                continue;
            bool alldigits = true;
            for (char c : digits)
                alldigits = alldigits && c >= '0' && c <= '9';
            if (!alldigits)
                continue;
            // At most two digits get here, so stoi cannot overflow. The limit of 31 keeps the size
            // within the five bits that start at bit 10.
            size = std::stoi(digits);
            if (size > 31)
                continue;
        }
        best = digits.empty() ? 1 : 2;
        bestlen = n;
        // The three parts occupy separate bits: a size of 4 adds 4 << 10 = 4096, the generic
        // operator adds sixteen times its index, and the suffix fills the low bits. Without a size
        // the first part is 0.
        code = (size << 10) + g.code + suffix;
    }
    return best;
}

bool isident(const std::string &s) {
    // The cast matters because the character functions are undefined for negative values, which a
    // plain char may hold for bytes above 127.
    if (s.empty() || !(isalpha((unsigned char)s[0]) || s[0] == '_'))
        return false;
    for (char c : s)
        if (!(isalnum((unsigned char)c) || c == '_'))
            return false;
    return true;
}

// ------------------------------------------------------------- line parsing

std::string trim(const std::string &s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t'))
        a++;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t'))
        b--;
    return s.substr(a, b - a);
}

// A run of blanks counts as one separator and blanks at either end add no word. A line of blanks
// gives an empty vector, so read_source takes element 0 only after it has ruled out empty lines.
std::vector<std::string> words(const std::string &s) {
    std::vector<std::string> w;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            i++;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t')
            j++;
        if (j > i)
            w.push_back(s.substr(i, j - i));
        i = j;
    }
    return w;
}

// A reading position in one line. The row readers call its methods from left to right; a method
// that succeeds leaves i just after what it took, so the order of calls must follow the written
// form of the row.
struct Cursor {
    explicit Cursor(const std::string &text) : s(text) {}
    // Held by reference, so the text must outlive the cursor. The row readers meet this by
    // building the cursor on their own line parameter.
    const std::string &s;
    size_t i = 0;
    void blanks() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            i++;
    }
    bool at_end() {
        blanks();
        return i >= s.size();
    }
    // When there is no bar, nothing but blanks has been passed, so the caller may still report the
    // row or try something else at the same place.
    bool bar() {
        blanks();
        if (i < s.size() && s[i] == '|') {
            i++;
            return true;
        }
        return false;
    }
    // On failure n is left alone and i has moved over blanks only.
    bool number(int &n) {
        blanks();
        size_t j = i;
        long v = 0;
        // The bound stops the loop before the value can outgrow an int: a seventh digit is still
        // taken while v is below 1000000, which allows at most 9999999. A digit left over after
        // that means the number was too long, and the test below refuses it rather than cutting it
        // short.
        while (j < s.size() && s[j] >= '0' && s[j] <= '9' && v < 1000000)
            v = v * 10 + (s[j++] - '0');
        if (j == i || (j < s.size() && s[j] >= '0' && s[j] <= '9'))
            return false;
        n = (int)v;
        i = j;
        return true;
    }
    // A bar ends a word as a blank does, so "3|" leaves the bar for the next call. The result is
    // empty at the end of the text or directly before a bar.
    std::string word() {
        blanks();
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '|')
            j++;
        std::string w = s.substr(i, j - i);
        i = j;
        return w;
    }
    // The text up to the next "|" (not consumed), trimmed.
    std::string field() {
        // The search knows nothing of quotes, so this suits the rule column but not a template,
        // which may contain a bar inside its string. Templates go through literal() instead.
        // Without a further bar the field runs to the end of the line.
        size_t j = s.find('|', i);
        if (j == std::string::npos)
            j = s.size();
        std::string f = trim(s.substr(i, j - i));
        i = j;
        return f;
    }
    // Takes everything that is left, bars included, which lets a cost expression in the last
    // column use the C operators | and ||.
    std::string rest() {
        std::string r = trim(s.substr(i));
        i = s.size();
        return r;
    }
    // One or more adjacent C string literals: their source text and bytes.
    // An empty message means success.
    std::string literal(std::string &src, std::string &bytes) {
        // The bytes are appended to what the caller passes in, so both strings should start empty.
        // src keeps the spelling with quotes and escapes, while bytes holds the decoded characters
        // that the template checks look at.
        blanks();
        size_t start = i;
        if (i >= s.size() || s[i] != '"')
            return "expected a string literal";
        // One turn per literal. Adjacent literals are joined as in C, so "ab" "c" yields the bytes
        // abc.
        while (i < s.size() && s[i] == '"') {
            i++;
            for (;;) {
                if (i >= s.size())
                    return "unterminated string literal";
                char c = s[i++];
                if (c == '"')
                    break;
                if (c != '\\') {
                    bytes += c;
                    continue;
                }
                if (i >= s.size())
                    return "unterminated string literal";
                c = s[i++];
                switch (c) {
                case 'n': bytes += '\n'; break;
                case 't': bytes += '\t'; break;
                case 'v': bytes += '\v'; break;
                case 'b': bytes += '\b'; break;
                case 'r': bytes += '\r'; break;
                case 'f': bytes += '\f'; break;
                case 'a': bytes += '\a'; break;
                case '\\': case '\'': case '"': case '?': bytes += c; break;
                case 'x': {
                    unsigned v = 0;
                    int n = 0;
                    while (i < s.size() && isxdigit((unsigned char)s[i])) {
                        v = v * 16 + (isdigit((unsigned char)s[i]) ? s[i] - '0' : (tolower(s[i]) - 'a' + 10));
                        i++;
                        // A third hexadecimal digit is an error whatever its value, so "\x041" is
                        // refused. C would also read on over every following digit; to put a digit
                        // after such an escape, a row closes the literal and opens a new one.
                        if (++n > 2)
                            return "hexadecimal escape out of range";
                    }
                    if (n == 0)
                        return "\\x without hexadecimal digits";
                    bytes += (char)v;
                    break;
                }
                default:
                    if (c >= '0' && c <= '7') {
                        unsigned v = c - '0';
                        // The first digit is already in v, so this takes up to two more. "\101"
                        // gives 1*64 + 0*8 + 1 = 65, and "\777" gives 511, which the test below
                        // rejects because it does not fit a byte.
                        for (int n = 1; n < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7'; n++)
                            v = v * 8 + (s[i++] - '0');
                        if (v > 255)
                            return "octal escape out of range";
                        bytes += (char)v;
                        break;
                    }
                    return std::string("unknown escape \\") + c;
                }
            }
            // Blanks are skipped to see whether another literal follows. If none does, the
            // position goes back to just after the closing quote, which also ends the loop since
            // no quote stands there.
            size_t save = i;
            blanks();
            if (i >= s.size() || s[i] != '"')
                i = save;
        }
        src = trim(s.substr(start, i - start));
        return "";
    }
};

// --------------------------------------------------------- reading a file

struct Expect {
    Loc loc;
    // The words after the directive, split at blanks. read_source stores a statement only if there
    // is at least one word, so check_expects may read args[0] without a test.
    std::vector<std::string> args;  // args[0] names what is stated
};

// One line of a grammar that builds on another. Which of the fields are filled depends on the
// kind; the others keep their defaults.
struct Change {
    Loc loc;
    std::string kind;  // drop, template, cost, move, add
    // For add this is the number the new rule gets in the finished grammar. For the other kinds it
    // is the rule's number in the base, before any change has been applied.
    int number = 0;
    // For add, the new rule itself. For the other kinds, a copy of the base rule's text, which
    // resolve compares with the base so that a change cannot silently hit another rule after the
    // base has been renumbered.
    std::string rule;
    std::string tmplsrc, tmpl, cost;
    int target = 0;  // the rule a moved rule follows
};

struct TermDecl {
    std::string name;
    Loc loc;
};

// One file as written, before its base is taken into account. After a successful read it holds
// rule rows or changes but not both, since read_source refuses rows beside a base and changes
// without one.
struct Source {
    std::string path;
    std::string name;
    bool nosize = false;
    std::string basepath;
    Loc baseloc;
    std::vector<TermDecl> terms;
    bool hasprologue = false;
    std::string prologue;
    Loc prologueloc;
    std::vector<Row> rows;
    std::vector<Change> changes;
    std::vector<Expect> expects;
    std::vector<std::pair<Loc, std::string>> firsts;  // %first rule numbers, as written
};

const char row_form[] = "NUMBER | RULE | \"TEMPLATE\" | COST";

// A malformed row is reported and dropped as a whole: it joins src.rows only once all four columns
// have been read. The rule text and the cost are taken as they stand here and are examined later
// by analyse.
void read_rule_row(const std::string &line, const Loc &loc, Source &src) {
    Cursor c{line};
    Row r;
    r.loc = loc;
    std::string msg;
    if (!c.number(r.number) || !c.bar()) {
        error(loc, "malformed rule row; expected %s", row_form);
        return;
    }
    r.rule = c.field();
    if (!c.bar()) {
        error(loc, "malformed rule row; expected %s", row_form);
        return;
    }
    msg = c.literal(r.tmplsrc, r.tmpl);
    if (!msg.empty()) {
        error(loc, "template: %s", msg.c_str());
        return;
    }
    if (!c.bar()) {
        error(loc, "malformed rule row; expected %s", row_form);
        return;
    }
    r.cost = c.rest();
    src.rows.push_back(r);
}

// The kind is passed in because read_source has already split it off to recognise the line. Each
// kind needs a different set of columns, and a change is stored only when its whole form matches.
void read_change_row(const std::string &kind, const std::string &line, const Loc &loc, Source &src) {
    Cursor c{line};
    Change ch;
    ch.loc = loc;
    // Moves the cursor past the keyword, so that the number comes next.
    ch.kind = c.word();
    const char *form = "";
    if (kind == "drop")
        form = "drop NUMBER | RULE";
    else if (kind == "template")
        form = "template NUMBER | RULE | \"TEMPLATE\"";
    else if (kind == "cost")
        form = "cost NUMBER | RULE | COST";
    else if (kind == "move")
        form = "move NUMBER | RULE | after NUMBER";
    else
        form = "add NUMBER | RULE | \"TEMPLATE\" | COST";
    if (!c.number(ch.number) || !c.bar()) {
        error(loc, "malformed change; expected %s", form);
        return;
    }
    ch.rule = c.field();
    // A drop ends after the rule text. field() stops at a bar or at the end of the line, so
    // anything left here means a superfluous column.
    if (kind == "drop") {
        if (!c.at_end()) {
            error(loc, "malformed change; expected %s", form);
            return;
        }
    } else if (!c.bar()) {
        error(loc, "malformed change; expected %s", form);
        return;
    }
    if (kind == "template" || kind == "add") {
        std::string msg = c.literal(ch.tmplsrc, ch.tmpl);
        if (!msg.empty()) {
            error(loc, "template: %s", msg.c_str());
            return;
        }
        if (kind == "add" && !c.bar()) {
            error(loc, "malformed change; expected %s", form);
            return;
        }
        if (kind == "template" && !c.at_end()) {
            error(loc, "malformed change; expected %s", form);
            return;
        }
    }
    if (kind == "cost" || kind == "add")
        ch.cost = c.rest();
    if (kind == "move") {
        if (c.word() != "after" || !c.number(ch.target) || !c.at_end()) {
            error(loc, "malformed change; expected %s", form);
            return;
        }
    }
    src.changes.push_back(ch);
}

// Reads one grammar file; from names the %base line that refers to it.
bool read_source(const std::string &path, Source &src, const Loc *from) {
    // The file is opened in binary mode and a carriage return at the end of a line is removed
    // below, so files with either line ending read the same on every platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (from)
            error(*from, "cannot read the base grammar %s", path.c_str());
        else {
            fprintf(stderr, "%s: cannot read the grammar\n", path.c_str());
            errors++;
        }
        return false;
    }
    src.path = path;
    // Kept so that the result speaks of this file alone; the counter may already hold errors from
    // elsewhere.
    int before = errors;
    std::string line;
    Loc loc{path, 0};
    bool inprologue = false;
    bool havename = false;
    while (std::getline(in, line)) {
        loc.line++;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Prologue text is tested before anything else, so its blank lines, comments and lines
        // starting with a percent sign are copied as they are. Only a line that consists of %end,
        // apart from blanks around it, closes it.
        if (inprologue) {
            if (trim(line) == "%end")
                inprologue = false;
            else
                src.prologue += line + "\n";
            continue;
        }
        std::string t = trim(line);
        if (t.empty() || t.compare(0, 2, "//") == 0)
            continue;
        if (t[0] == '%') {
            std::vector<std::string> w = words(t);
            const std::string &d = w[0];
            if (d == "%name") {
                if (w.size() != 2 || !isident(w[1]))
                    error(loc, "%%name takes one identifier");
                else if (havename)
                    error(loc, "a second %%name");
                else {
                    src.name = w[1];
                    havename = true;
                }
            } else if (d == "%nosize") {
                if (w.size() != 1)
                    error(loc, "%%nosize takes no arguments");
                src.nosize = true;
            } else if (d == "%base") {
                if (w.size() != 2)
                    error(loc, "%%base takes one file name");
                else if (!src.basepath.empty())
                    error(loc, "a second %%base");
                else {
                    src.basepath = w[1];
                    src.baseloc = loc;
                }
            } else if (d == "%term") {
                for (size_t i = 1; i < w.size(); i++)
                    src.terms.push_back({w[i], loc});
            } else if (d == "%prologue") {
                if (w.size() != 1)
                    error(loc, "%%prologue takes no arguments");
                if (src.hasprologue)
                    error(loc, "a second %%prologue");
                src.hasprologue = true;
                // The prologue text starts on the line after the directive, so that is the line
                // recorded for it.
                src.prologueloc = {path, loc.line + 1};
                inprologue = true;
            } else if (d == "%first") {
                if (w.size() < 2)
                    error(loc, "%%first needs rule numbers");
                // Kept as text, because whether a number names a rule can be judged only after the
                // base and the changes have been merged. analyse does this and uses the stored
                // location for its messages.
                for (size_t i = 1; i < w.size(); i++)
                    src.firsts.push_back({loc, w[i]});
            } else if (d == "%expect") {
                if (w.size() < 2)
                    error(loc, "%%expect needs what it states");
                else
                    src.expects.push_back({loc, std::vector<std::string>(w.begin() + 1, w.end())});
            } else if (d == "%end") {
                error(loc, "%%end without %%prologue");
            } else {
                error(loc, "unknown directive %s", d.c_str());
            }
            continue;
        }
        // A rule row is recognised by its leading digit and a change by its first word, so neither
        // needs a directive.
        if (t[0] >= '0' && t[0] <= '9') {
            read_rule_row(t, loc, src);
            continue;
        }
        std::string kind = words(t)[0];
        if (kind == "drop" || kind == "template" || kind == "cost" || kind == "move" || kind == "add") {
            read_change_row(kind, t, loc, src);
            continue;
        }
        error(loc, "unrecognised line");
    }
    // Reached at the end of the file, so the message names the last line read, not the line where
    // the prologue began.
    if (inprologue)
        error(loc, "%%prologue without %%end");
    // Both tests wait until the whole file is read, because %base may stand after the rows or
    // changes it applies to. One message at the first offending row covers them all.
    if (!src.basepath.empty() && !src.rows.empty())
        error(src.rows[0].loc, "a grammar with %%base lists changes, not rule rows");
    if (src.basepath.empty() && !src.changes.empty())
        error(src.changes[0].loc, "changes without %%base");
    return errors == before;
}

// ------------------------------------------------ resolving base and changes

// A grammar resolved to its final rows.
struct Resolved {
    std::string path;
    bool nosize = false;
    bool hasbase = false;
    std::string prologue;
    Loc prologueloc;
    std::vector<TermDecl> terms;  // declared terminals, the base's first
    std::vector<Row> rows;        // numbered 1..R
    // Runs parallel to rows: entry i belongs to rule i + 1. The renumber statement uses it to find
    // where a base rule has ended up.
    std::vector<int> basenumbers; // per row, its number in the base (0: added)
    // The files that were read for this grammar, its own path first and then those of its base.
    std::vector<std::string> deps;
    std::vector<std::pair<Loc, std::string>> firsts;  // this file's %first, not the base's
};

bool analyse(const Resolved &g, const std::string &name, Matcher &m);
bool check_expects(const Source &src, const Resolved &g, const Matcher &m);

// Declared ahead because load and resolve call each other: resolve loads the base grammar in full,
// and that load resolves a further base if there is one.
bool resolve(const std::string &path, const Loc *from, Source &src, Resolved &g, std::vector<std::string> &stack);

// Reads the grammar at path and everything it builds on, analyses it and
// checks its statements; g and m receive the result.
bool load(const std::string &path, const Loc *from, Source &src, Resolved &g, Matcher &m,
          std::vector<std::string> &stack) {
    // The order is fixed: analyse needs the final rows, and check_expects compares against the
    // numbers and layouts that analyse computes. A failed step ends the load, since later steps
    // would work on incomplete data.
    if (!resolve(path, from, src, g, stack))
        return false;
    std::string name = src.name;
    // Without %name the file name minus directory and last extension serves, so "dir/abc.md" gives
    // "abc". Whether that is an identifier is tested in read_grammar, for the outermost grammar
    // only.
    if (name.empty())
        name = std::filesystem::path(path).stem().string();
    if (!analyse(g, name, m))
        return false;
    return check_expects(src, g, m);
}

bool resolve(const std::string &path, const Loc *from, Source &src, Resolved &g, std::vector<std::string> &stack) {
    std::error_code ec;
    // The canonical form lets two spellings of one file, such as "a.md" and "./a.md", compare
    // equal in the test for a grammar that builds on itself. If it cannot be computed, the path is
    // used as given.
    std::string canon = std::filesystem::weakly_canonical(path, ec).string();
    if (ec)
        canon = path;
    if (!read_source(path, src, from))
        return false;
    g.path = path;
    g.deps.push_back(path);
    g.nosize = src.nosize;
    g.prologue = src.prologue;
    g.prologueloc = src.prologueloc;
    g.firsts = src.firsts;
    if (src.basepath.empty()) {
        g.terms = src.terms;
        // Counts rows rather than following the written numbers, so a gap is reported for the rows
        // after it as well. The stored number is then set from the position, which keeps rows and
        // numbers in step.
        int expected = 1;
        for (const Row &r : src.rows) {
            if (r.number != expected)
                error(r.loc, "rule number %d out of order; expected %d", r.number, expected);
            expected++;
            g.rows.push_back(r);
            g.rows.back().number = (int)g.rows.size();
            g.basenumbers.push_back(0);
        }
        return errors == 0;
    }

    // A list of changes against a base grammar.
    g.hasbase = true;
    // The base is looked up relative to the directory of the file that names it, not relative to
    // the current directory.
    std::string basepath = (std::filesystem::path(path).parent_path() / src.basepath).string();
    // The stack holds the canonical paths of the grammars whose bases are being loaded at the
    // moment. Finding this one there means the chain of bases is circular and the recursion would
    // not end. The entry is removed after the load, so the stack describes the current chain only.
    if (std::find(stack.begin(), stack.end(), canon) != stack.end()) {
        error(src.baseloc, "grammar %s builds on itself", path.c_str());
        return false;
    }
    stack.push_back(canon);
    Source bsrc;
    Resolved base;
    Matcher bm;
    // The base goes through analysis and its own %expect checks as a grammar in its own right
    // before a change is applied. Its Matcher is used here for the list of terminals and then
    // discarded.
    bool ok = load(basepath, &src.baseloc, bsrc, base, bm, stack);
    stack.pop_back();
    if (!ok) {
        // Makes sure that a failed load is counted, so that a caller looking at the counter cannot
        // take the result for a success.
        if (errors == 0)
            errors++;
        return false;
    }
    // Appended after this file's own path, so the list runs from the outermost grammar down to the
    // innermost base.
    for (const std::string &d : base.deps)
        g.deps.push_back(d);
    if (src.nosize && !base.nosize)
        error(src.baseloc, "%%nosize differs from the base grammar %s", basepath.c_str());
    g.nosize = base.nosize;
    // A prologue of this file replaces the base's entirely; the two are not joined. An inherited
    // one keeps its location in the base file, so text and position still belong together.
    if (!src.hasprologue) {
        g.prologue = base.prologue;
        g.prologueloc = base.prologueloc;
    }
    // Every terminal of the base stays declared, so an operator that the
    // base handled is never a bad terminal here.
    for (const Term &t : bm.terms)
        g.terms.push_back({t.name, {basepath, 0}});
    for (const TermDecl &t : src.terms)
        g.terms.push_back(t);

    int nbase = (int)base.rows.size();
    // One slot per base rule, with slot 0 unused so that rule numbers index directly. A slot holds
    // the line of the change of that kind, or 0 if there is none. The line serves both as a mark
    // and for the messages.
    std::vector<int> dropped(nbase + 1, 0), tmplat(nbase + 1, 0), costat(nbase + 1, 0), movedat(nbase + 1, 0);
    std::vector<Row> rows(base.rows.begin(), base.rows.end());
    // These point into src.changes, which must not grow while they are in use. Moves and additions
    // are put aside because they affect the order and can be applied only when the drops are
    // known.
    std::vector<const Change *> moves, adds;
    for (const Change &ch : src.changes) {
        if (ch.kind == "add") {
            adds.push_back(&ch);
            continue;
        }
        if (ch.number < 1 || ch.number > nbase) {
            error(ch.loc, "%s refers to rule %d, but the base grammar %s has %d rules", ch.kind.c_str(),
                  ch.number, basepath.c_str(), nbase);
            continue;
        }
        const Row &b = base.rows[ch.number - 1];
        // The text must match exactly, blanks included. This catches a change whose number has
        // gone stale because the base gained or lost rules.
        if (b.rule != ch.rule) {
            error(ch.loc, "rule %d of the base grammar is \"%s\", not \"%s\"", ch.number, b.rule.c_str(),
                  ch.rule.c_str());
            continue;
        }
        // The kinds have separate tables, so one rule may get a new template, a new cost and a
        // move together, but not two changes of the same kind.
        std::vector<int> *seen = ch.kind == "drop" ? &dropped : ch.kind == "template" ? &tmplat
                               : ch.kind == "cost" ? &costat : &movedat;
        if ((*seen)[ch.number]) {
            error(ch.loc, "base rule %d is already changed by a %s at line %d", ch.number, ch.kind.c_str(),
                  (*seen)[ch.number]);
            continue;
        }
        (*seen)[ch.number] = ch.loc.line;
        Row &r = rows[ch.number - 1];
        if (ch.kind == "template") {
            r.tmplsrc = ch.tmplsrc;
            r.tmpl = ch.tmpl;
            // From here on, messages about this rule point to the line of the change, where the
            // text in question is written, instead of the row in the base. If the template and the
            // cost both change, the later line wins.
            r.loc = ch.loc;
        } else if (ch.kind == "cost") {
            r.cost = ch.cost;
            r.loc = ch.loc;
        } else if (ch.kind == "move") {
            moves.push_back(&ch);
        }
    }
    // Checked after the loop because the drop may come before or after the change that contradicts
    // it.
    for (int n = 1; n <= nbase; n++)
        if (dropped[n] && (tmplat[n] || costat[n] || movedat[n]))
            error({path, dropped[n]}, "base rule %d is dropped and also changed", n);
    // Stops before the order is built, as the code below assumes that no rule is both dropped and
    // moved; its searches for a moved rule would otherwise find nothing.
    if (errors)
        return false;

    std::vector<int> order;  // base numbers, in the new order
    for (int n = 1; n <= nbase; n++)
        if (!dropped[n])
            order.push_back(n);
    // Moves run in the order written and each sees the effect of those before it. From 1 2 3 4,
    // moving 4 after 1 gives 1 4 2 3; moving 3 after 1 then gives 1 3 4 2.
    for (const Change *ch : moves) {
        if (ch->target == ch->number) {
            error(ch->loc, "move of rule %d after itself", ch->number);
            continue;
        }
        if (ch->target < 1 || ch->target > nbase || dropped[ch->target]) {
            error(ch->loc, "move after rule %d: no such rule remains in the base grammar", ch->target);
            continue;
        }
        // The target is searched for only after the erase, which shifts elements and invalidates
        // iterators. It is still present, since a target that equals the moved rule or was dropped
        // has been refused above.
        order.erase(std::find(order.begin(), order.end(), ch->number));
        order.insert(std::find(order.begin(), order.end(), ch->target) + 1, ch->number);
    }
    std::vector<Row> result;
    std::vector<int> basenumbers;
    for (int n : order) {
        result.push_back(rows[n - 1]);
        basenumbers.push_back(n);
    }
    // An addition states its final number, so lower numbers must go in first: a later insertion
    // then shifts none of the earlier ones. With three rules kept, additions at 2 and 4 give kept,
    // new, kept, new, kept. The sort is stable, so of two additions with the same number the one
    // written later is reported.
    std::stable_sort(adds.begin(), adds.end(), [](const Change *a, const Change *b) { return a->number < b->number; });
    int total = (int)result.size() + (int)adds.size();
    for (size_t k = 0; k < adds.size(); k++) {
        const Change *ch = adds[k];
        if (ch->number < 1 || ch->number > total) {
            error(ch->loc, "add at rule %d: the grammar has rules 1 to %d", ch->number, total);
            continue;
        }
        if (k > 0 && adds[k - 1]->number == ch->number) {
            error(ch->loc, "a second rule added at number %d (line %d)", ch->number, adds[k - 1]->loc.line);
            continue;
        }
        Row r;
        r.rule = ch->rule;
        r.tmplsrc = ch->tmplsrc;
        r.tmpl = ch->tmpl;
        r.cost = ch->cost;
        r.loc = ch->loc;
        result.insert(result.begin() + (ch->number - 1), r);
        basenumbers.insert(basenumbers.begin() + (ch->number - 1), 0);
    }
    if (errors)
        return false;
    // The rows still carry their numbers from the base, or none if added, so all are numbered
    // afresh by position.
    for (size_t k = 0; k < result.size(); k++)
        result[k].number = (int)k + 1;
    g.rows = result;
    g.basenumbers = basenumbers;
    return true;
}

// ------------------------------------------------------------------ analysis

struct PatParser {
    // A recursive-descent parser for the form NAME or NAME(PATTERN) or NAME(PATTERN,PATTERN). It
    // deals with shape alone; classify decides afterwards what the names mean. The text is held by
    // reference and must outlive the parser.
    explicit PatParser(const std::string &text) : s(text) {}
    const std::string &s;
    size_t i = 0;
    std::string err;
    // Stops after one complete pattern and leaves i there, without treating further text as an
    // error, since a nested call must stop before a comma or parenthesis. The outermost caller has
    // to check that i reached the end. Blanks are not accepted, so "(a, b)" fails at the blank.
    bool parse(Pat &p) {
        size_t j = i;
        while (j < s.size() && (isalnum((unsigned char)s[j]) || s[j] == '_'))
            j++;
        if (j == i) {
            err = i < s.size() ? std::string("unexpected \"") + s[i] + "\"" : "unexpected end";
            return false;
        }
        p.name = s.substr(i, j - i);
        i = j;
        if (i < s.size() && s[i] == '(') {
            i++;
            for (;;) {
                // Tested at the top of the loop, so a third operand is refused as soon as its
                // comma has been read. An empty pair of parentheses fails as well, because the
                // nested call finds no name.
                if (p.kids.size() == 2) {
                    err = "more than two operands";
                    return false;
                }
                p.kids.emplace_back();
                if (!parse(p.kids.back()))
                    return false;
                if (i < s.size() && s[i] == ',') {
                    i++;
                    continue;
                }
                if (i < s.size() && s[i] == ')') {
                    i++;
                    break;
                }
                err = i < s.size() ? std::string("unexpected \"") + s[i] + "\"" : "missing \")\"";
                return false;
            }
        }
        return true;
    }
};

// Gives every name of p its kind: an operator name is a terminal, any
// other identifier a nonterminal.
bool classify(Pat &p, bool nosize, const Loc &loc) {
    // The parser accepts names that begin with a digit, so the stricter test is needed here.
    if (!isident(p.name)) {
        error(loc, "\"%s\" is neither an operator nor a nonterminal", p.name.c_str());
        return false;
    }
    int code = 0;
    int kind = parse_opname(p.name, code);
    if (kind == 2 && nosize) {
        error(loc, "operator %s has a size, but the grammar's operators have none", p.name.c_str());
        return false;
    }
    // The code stays 0 for a nonterminal, because parse_opname does not touch it when it fails.
    p.term = kind != 0;
    p.code = code;
    if (!p.term && !p.kids.empty()) {
        error(loc, "nonterminal %s cannot have operands", p.name.c_str());
        return false;
    }
    for (Pat &k : p.kids)
        if (!classify(k, nosize, loc))
            return false;
    return true;
}

// Walks the pattern from left to right and appends three entries per nonterminal leaf to vectors
// that stay parallel, so the position in them is the digit a template uses after its percent sign.
// number_nts must have run over all rules first; otherwise the lookup would create a name with
// number 0.
void leaves(Pat &p, const std::string &path, unsigned depth, unsigned bits, std::map<std::string, int> &ntnum,
            Rule &r) {
    if (!p.term) {
        p.nt = ntnum[p.name];
        r.leafnts.push_back(p.nt);
        r.leafpaths.push_back(path);
        // Packs the way from the root to the leaf: the low bits hold the number of steps, and from
        // bit 4 upward there is one bit per step that tells which operand to take, the first step
        // lowest. For the second operand of the first operand the depth is 2 and the bits are 2,
        // so the value is 2 | 2 << 4 = 34.
        r.leafways.push_back(depth | bits << 4);
        return;
    }
    // The path grows into a C expression such as p->kids[0]->kids[1], while the same choice k is
    // recorded as bit number depth of bits.
    for (size_t k = 0; k < p.kids.size(); k++)
        leaves(p.kids[k], path + "->kids[" + std::to_string(k) + "]", depth + 1, bits | (unsigned)k << depth, ntnum,
               r);
}

// Gives out numbers in order of appearance, using the size of names as the next free number. The
// map and the vector must therefore grow together.
void number_nts(const Pat &p, std::map<std::string, int> &ntnum, std::vector<std::string> &names) {
    if (!p.term) {
        if (!ntnum.count(p.name)) {
            ntnum[p.name] = (int)names.size();
            names.push_back(p.name);
        }
        return;
    }
    for (const Pat &k : p.kids)
        number_nts(k, ntnum, names);
}

struct TermUse {
    int arity;
    // The first rule that used the operator, kept so that a message about a different operand
    // count can name it.
    int rule;
};

// Enforces two rules over the whole grammar: one operator code has one name, and an operator has
// the same number of operands wherever it occurs. The first use sets the count, and later uses are
// compared with it.
bool note_terms(const Pat &p, int rule, std::map<int, std::string> &codes, std::map<int, TermUse> &uses,
                const Loc &loc) {
    if (!p.term)
        return true;
    auto named = codes.find(p.code);
    if (named != codes.end() && named->second != p.name) {
        error(loc, "operators %s and %s have the same code", named->second.c_str(), p.name.c_str());
        return false;
    }
    codes[p.code] = p.name;
    auto u = uses.find(p.code);
    if (u != uses.end() && u->second.arity != (int)p.kids.size()) {
        int a = u->second.arity;
        error(loc, "operator %s takes %d operand%s in rule %d, not %d", p.name.c_str(), a, a == 1 ? "" : "s",
              u->second.rule, (int)p.kids.size());
        return false;
    }
    if (u == uses.end())
        uses[p.code] = {(int)p.kids.size(), rule};
    for (const Pat &k : p.kids)
        if (!note_terms(k, rule, codes, uses, loc))
            return false;
    return true;
}

// A digit after a percent sign names a nonterminal leaf, counted from 0. With two leaves, %0 and
// %1 are accepted and %2 is an error. Other characters after the percent sign are not judged here.
bool check_template(const Rule &r) {
    const std::string &t = r.row.tmpl;
    int nleaves = (int)r.leafnts.size();
    bool ok = true;
    if (t.find('\0') != std::string::npos) {
        error(r.row.loc, "template of rule %d holds a NUL byte", r.row.number);
        ok = false;
    }
    for (size_t i = 0; i < t.size(); i++) {
        if (t[i] != '%')
            continue;
        if (i + 1 == t.size()) {
            error(r.row.loc, "template of rule %d ends in a lone \"%%\"", r.row.number);
            return false;
        }
        // Advances past the character after the percent sign, so that in "%%" the second one is
        // not taken for the start of another reference.
        char c = t[++i];
        if (c >= '0' && c <= '9' && c - '0' >= nleaves) {
            error(r.row.loc, "template of rule %d names %%%c, but the pattern has %d nonterminal %s",
                  r.row.number, c, nleaves, nleaves == 1 ? "leaf" : "leaves");
            ok = false;
        }
    }
    return ok;
}

// A cost is either a plain constant, recorded in costconst and costval, or an expression that is
// kept as text. For an expression this checks only enough to show that it stays within one
// expression; it does not parse it.
bool check_cost(Rule &r) {
    const std::string &c = r.row.cost;
    const Loc &loc = r.row.loc;
    if (c.empty()) {
        error(loc, "rule %d has no cost", r.row.number);
        return false;
    }
    const char *s = c.c_str();
    char *end = nullptr;
    bool digits = isdigit((unsigned char)s[0]) || (s[0] == '-' && isdigit((unsigned char)s[1]));
    if (digits) {
        errno = 0;
        // Base 0 accepts the C spellings, so 0x10 is 16 and 010 is 8. If characters remain, as in
        // "1+f(a)", the text is treated as an expression instead.
        long v = strtol(s, &end, 0);
        if (*end == '\0') {
            if (v < 0) {
                error(loc, "cost of rule %d is negative", r.row.number);
                return false;
            }
            // strtol reports a value beyond the range of long through errno, which is why errno
            // was cleared before the call.
            if (errno || v > 0x7fff) {
                error(loc, "cost of rule %d is above 32767", r.row.number);
                return false;
            }
            r.costconst = true;
            r.costval = v;
            return true;
        }
    }
    int depth = 0;
    for (char ch : c) {
        // A closing parenthesis without an opening one ends the loop with depth at -1, so ")(" is
        // reported as unbalanced although the counts agree.
        if (ch == '(')
            depth++;
        else if (ch == ')' && --depth < 0)
            break;
        else if (ch == ';' || ch == '{' || ch == '}') {
            error(loc, "cost of rule %d is not one expression", r.row.number);
            return false;
        }
    }
    if (depth != 0) {
        error(loc, "cost of rule %d has unbalanced parentheses", r.row.number);
        return false;
    }
    return true;
}

// Works in passes, since later ones need complete results: parse the rules, number the
// nonterminals, fill in leaves and rule lists, collect the terminals, then lay out the choice
// fields. Only parse errors end it early; the other passes gather their messages and the result is
// decided at the end.
bool analyse(const Resolved &g, const std::string &name, Matcher &m) {
    int before = errors;
    m.name = name;
    m.grammarpath = g.path;
    m.nosize = g.nosize;
    m.prologue = g.prologue;
    m.prologueloc = g.prologueloc;
    m.deps = g.deps;
    // Element 0 is a placeholder, so that a rule's number is also its index.
    m.rules.assign(1, Rule());

    // Parse every rule.
    for (const Row &row : g.rows) {
        Rule r;
        r.row = row;
        size_t colon = row.rule.find(':');
        // The colon must be followed by a blank, and the pattern starts right after that. A second
        // blank would become part of the pattern and be refused by the parser.
        if (colon == std::string::npos || colon + 1 >= row.rule.size() || row.rule[colon + 1] != ' ') {
            error(row.loc, "rule \"%s\" is not written \"nonterminal: pattern\"", row.rule.c_str());
            continue;
        }
        r.lhsname = row.rule.substr(0, colon);
        std::string pattern = row.rule.substr(colon + 2);
        int code;
        if (!isident(r.lhsname) || parse_opname(r.lhsname, code)) {
            error(row.loc, "left side \"%s\" is not a nonterminal", r.lhsname.c_str());
            continue;
        }
        PatParser pp{pattern};
        if (!pp.parse(r.pat) || pp.i != pattern.size()) {
            // An empty err means that the pattern itself was fine but text follows it, as in
            // "a)b"; pp.i is then a valid index of the first surplus character.
            if (pp.err.empty())
                pp.err = std::string("unexpected \"") + pattern[pp.i] + "\"";
            error(row.loc, "pattern \"%s\": %s", pattern.c_str(), pp.err.c_str());
            continue;
        }
        if (!classify(r.pat, g.nosize, row.loc))
            continue;
        r.chain = !r.pat.term;
        if (r.chain && r.pat.name == r.lhsname) {
            error(row.loc, "chain rule %s derives %s from itself", row.rule.c_str(), r.lhsname.c_str());
            continue;
        }
        m.rules.push_back(r);
    }
    // A rejected rule was not stored, so the indices in m.rules no longer match the rule numbers.
    // Going on would attach messages and lists to the wrong rules.
    if (errors != before)
        return false;

    // Number the nonterminals: stmt first, then by first appearance.
    std::map<std::string, int> ntnum;
    // Number 0 is left unused, so it can mean "none". stmt gets number 1 even if no rule mentions
    // it, which is what lets the test for missing stmt rules look at m.nts[1].
    std::vector<std::string> names{"", "stmt"};
    ntnum["stmt"] = 1;
    for (size_t k = 1; k < m.rules.size(); k++) {
        Rule &r = m.rules[k];
        // The left side is numbered before the names in its pattern. If the first rule is "stmt:
        // OP(a,b)" with an operator OP, a becomes 2 and b becomes 3. Reordering rules can
        // therefore change these numbers, and with them the choice-field layout.
        if (!ntnum.count(r.lhsname)) {
            ntnum[r.lhsname] = (int)names.size();
            names.push_back(r.lhsname);
        }
        number_nts(r.pat, ntnum, names);
    }
    m.nts.assign(names.size(), Nonterm());
    for (size_t n = 1; n < names.size(); n++)
        m.nts[n].name = names[n];
    std::map<int, std::string> codes;
    std::map<int, TermUse> uses;
    for (size_t k = 1; k < m.rules.size(); k++) {
        Rule &r = m.rules[k];
        r.lhs = ntnum[r.lhsname];
        m.nts[r.lhs].rules.push_back((int)k);
        // Read after the push, so positions within one left side start at 1. The field width
        // computed below leaves room for these values and for 0.
        r.position = (int)m.nts[r.lhs].rules.size();
        leaves(r.pat, "p", 0, 0, ntnum, r);
        if (r.leafnts.size() > 10)
            error(r.row.loc, "pattern of rule %d has more than 10 nonterminal leaves", r.row.number);
        for (unsigned way : r.leafways)
            if ((way & 15) > 12) {
                error(r.row.loc, "pattern of rule %d is nested more than 12 deep", r.row.number);
                break;
            }
        // A chain rule is listed under the nonterminal it starts from, not the one it yields.
        // Inserting at the front puts later rules first: chain rules 5 and 9 from the same
        // nonterminal end up as 9, 5. pat.nt was set by the call to leaves above.
        if (r.chain)
            m.nts[r.pat.nt].chains.insert(m.nts[r.pat.nt].chains.begin(), (int)k);
        note_terms(r.pat, (int)k, codes, uses, r.row.loc);
        // The test for an empty template comes first because back() on an empty string is
        // undefined.
        r.inst = !r.row.tmpl.empty() && r.row.tmpl.back() == '\n';
        // All parts must hold: INDIR at the root, VREGP as its one operand, and a template of
        // exactly this text. Rewording the template in a grammar would clear the flag without a
        // message.
        r.readreg = r.pat.term && generic(r.pat.code) == INDIR && r.pat.kids.size() == 1 &&
                    r.pat.kids[0].term && r.pat.kids[0].code == VREGP && r.row.tmpl == "# read register\n";
        check_template(r);
        check_cost(r);
    }
    if (m.nts[1].rules.empty())
        error({g.path, 0}, "the grammar has no rule for stmt");
    // A nonterminal that is no left side can come only from a pattern, so one of the rules has it
    // as a leaf. The break gives one message per nonterminal, at its first mention.
    for (size_t n = 2; n < m.nts.size(); n++) {
        if (!m.nts[n].rules.empty())
            continue;
        // Name the first rule that mentions it.
        for (size_t k = 1; k < m.rules.size(); k++) {
            const Rule &r = m.rules[k];
            if (std::find(r.leafnts.begin(), r.leafnts.end(), (int)n) != r.leafnts.end()) {
                error(r.row.loc, "nonterminal %s has no rules", m.nts[n].name.c_str());
                break;
            }
        }
    }

    // Terminals: those declared and those the patterns use.
    std::set<std::pair<std::string, std::string>> declared;  // (file, name)
    std::map<int, Term> terms;
    // Adds the declared names to those gathered from the patterns, under the same rule of one name
    // per code. A declared operator that no pattern uses thus still becomes a terminal.
    for (const TermDecl &t : g.terms) {
        int code = 0;
        int kind = parse_opname(t.name, code);
        if (!kind) {
            error(t.loc, "%s is not an operator", t.name.c_str());
            continue;
        }
        if (kind == 2 && g.nosize) {
            error(t.loc, "operator %s has a size, but the grammar's operators have none", t.name.c_str());
            continue;
        }
        // The file is part of the key, so repeating a terminal of the base in a derived grammar is
        // allowed, while repeating it within one file is not.
        if (!declared.insert({t.loc.file, t.name}).second) {
            error(t.loc, "terminal %s is declared twice", t.name.c_str());
            continue;
        }
        auto named = codes.find(code);
        if (named != codes.end() && named->second != t.name) {
            error(t.loc, "operators %s and %s have the same code", named->second.c_str(), t.name.c_str());
            continue;
        }
        codes[code] = t.name;
    }
    // Walking the map by code makes m.terms ascend by operator code. For an operator that is
    // declared but not used in a pattern, the arity keeps its default.
    for (auto &[code, name] : codes) {
        Term t;
        t.name = name;
        t.code = code;
        auto u = uses.find(code);
        if (u != uses.end())
            t.arity = u->second.arity;
        terms[code] = t;
    }
    // Groups the non-chain rules by the operator at the root of their pattern, in ascending rule
    // order. Chain rules have no operator and are reached through the chains lists instead.
    for (size_t k = 1; k < m.rules.size(); k++)
        if (!m.rules[k].chain)
            terms[m.rules[k].pat.code].roots.push_back((int)k);
    // Rules named by %first are tried before the other rules of their
    // operator, in the order named; the rest keep ascending order.
    std::map<int, std::vector<int>> early;
    for (const auto &[loc, text] : g.firsts) {
        int k = 0;
        // At most nine digits are accepted, which keeps stoi below from overflowing.
        bool digits = !text.empty() && text.size() <= 9;
        for (char c : text)
            digits = digits && c >= '0' && c <= '9';
        if (digits)
            k = std::stoi(text);
        if (!digits || k < 1 || k >= (int)m.rules.size()) {
            error(loc, "%%first names \"%s\", which is no rule of the grammar", text.c_str());
            continue;
        }
        if (m.rules[k].chain) {
            error(loc, "%%first names chain rule %d, which no operator tries", k);
            continue;
        }
        std::vector<int> &v = early[m.rules[k].pat.code];
        if (std::find(v.begin(), v.end(), k) != v.end()) {
            error(loc, "%%first names rule %d twice", k);
            continue;
        }
        v.push_back(k);
    }
    // With roots 4, 7, 12 and a %first that names 12, the order becomes 12, 4, 7. Every root stays
    // in the list; only the order changes.
    for (auto &[code, v] : early) {
        std::vector<int> order = v;
        for (int k : terms[code].roots)
            if (std::find(v.begin(), v.end(), k) == v.end())
                order.push_back(k);
        terms[code].roots = order;
    }
    for (auto &[code, t] : terms)
        m.terms.push_back(t);

    // Choice fields: as wide as the rule count needs, packed from bit 0 of
    // consecutive words; a field never straddles two words.
    int word = 0, bit = 0;
    for (size_t n = 1; n < m.nts.size(); n++) {
        Nonterm &nt = m.nts[n];
        int w = 0;
        // Finds the smallest width that can hold 0 up to the number of rules. Three rules need 2
        // bits, since 4 > 3, but four rules need 3, since 4 is not above 4.
        while ((1L << w) <= (long)nt.rules.size())
            w++;
        // A field that would pass bit 31 starts the next word, and the bits left over stay unused.
        // After 30 used bits, a field of 3 bits goes to bit 0 of the following word.
        if (bit + w > 32) {
            word++;
            bit = 0;
        }
        nt.width = w;
        nt.word = word;
        nt.shift = bit;
        bit += w;
    }
    m.words = word + 1;
    return errors == before;
}

// ---------------------------------------------------------------- statements

bool to_int(const std::string &s, int &v) {
    if (s.empty() || s.size() > 9)
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    v = std::stoi(s);
    return true;
}

// A single number counts as a range of length one: "7" gives 7 to 7. A descending range such as
// "8-3" is refused.
bool to_range(const std::string &s, int &a, int &b) {
    size_t dash = s.find('-');
    if (dash == std::string::npos)
        return to_int(s, a) && to_int(s, b);
    return to_int(s.substr(0, dash), a) && to_int(s.substr(dash + 1), b) && a <= b;
}

std::string join(const std::vector<std::string> &v, size_t from) {
    std::string s;
    for (size_t i = from; i < v.size(); i++)
        s += (i > from ? " " : "") + v[i];
    return s;
}

// Compares what the file states with what analyse found. A false statement is an error like a bad
// rule, so an edit that shifts numbers or layouts does not pass unnoticed where the grammar states
// them. Checking goes on after a mismatch, so one run shows all statements that need attention.
bool check_expects(const Source &src, const Resolved &g, const Matcher &m) {
    int before = errors;
    // Leaves out the placeholder at index 0.
    int nrules = (int)m.rules.size() - 1;
    int ninst = 0, nchains = 0, nreadregs = 0, nemit2 = 0, ntwoaddr = 0;
    for (int k = 1; k <= nrules; k++) {
        const Rule &r = m.rules[k];
        // The counts overlap. The template of a read-register rule begins with "#" and ends in a
        // newline, so such a rule is counted here, in nreadregs and in nemit2.
        ninst += r.inst;
        nchains += r.chain;
        nreadregs += r.readreg;
        nemit2 += !r.row.tmpl.empty() && r.row.tmpl[0] == '#';
        ntwoaddr += !r.row.tmpl.empty() && r.row.tmpl[0] == '?';
    }
    struct Count {
        const char *what;
        const char *phrase;
        int have;
    };
    const Count counts[] = {
        {"rules", "rules", nrules},
        {"instructions", "instruction rules", ninst},
        {"chains", "chain rules", nchains},
        {"readregs", "read-register rules", nreadregs},
        {"emit2", "templates beginning with \"#\"", nemit2},
        {"twoaddress", "templates beginning with \"?\"", ntwoaddr},
        {"nonterminals", "nonterminals", (int)m.nts.size() - 1},
        {"terminals", "terminals", (int)m.terms.size()},
    };
    // Returns 0 for an unknown name, which is no nonterminal's number.
    auto ntnamed = [&](const std::string &name) {
        for (size_t n = 1; n < m.nts.size(); n++)
            if (m.nts[n].name == name)
                return (int)n;
        return 0;
    };
    for (const Expect &e : src.expects) {
        const std::vector<std::string> &a = e.args;
        const std::string &what = a[0];
        const Count *count = nullptr;
        for (const Count &c : counts)
            if (what == c.what)
                count = &c;
        if (count) {
            int v;
            if (a.size() != 2 || !to_int(a[1], v))
                error(e.loc, "%%expect %s takes one number", what.c_str());
            else if (v != count->have)
                error(e.loc, "the grammar states %d %s but has %d", v, count->phrase, count->have);
        } else if (what == "nonterm") {
            // The tests below form one chain, so a statement yields its first mismatch only. For a
            // nonterminal numbered 1 with five rules the statement ends in 5 and 3, because 8 is
            // the first power of two above 5.
            int num, nrul, width;
            if (a.size() != 5 || !to_int(a[1], num) || !to_int(a[3], nrul) || !to_int(a[4], width)) {
                error(e.loc, "%%expect nonterm takes NUMBER NAME RULES WIDTH");
                continue;
            }
            int n = ntnamed(a[2]);
            if (!n)
                error(e.loc, "the grammar has no nonterminal %s", a[2].c_str());
            else if (n != num)
                error(e.loc, "nonterminal %s is number %d, not %d", a[2].c_str(), n, num);
            else if ((int)m.nts[n].rules.size() != nrul)
                error(e.loc, "nonterminal %s has %d rules, not %d", a[2].c_str(), (int)m.nts[n].rules.size(), nrul);
            else if (m.nts[n].width != width)
                error(e.loc, "the choice field of %s is %d bits wide, not %d", a[2].c_str(), m.nts[n].width, width);
        } else if (what == "word") {
            int w;
            if (a.size() < 2 || !to_int(a[1], w)) {
                error(e.loc, "%%expect word takes NUMBER NAME:WIDTH ...");
                continue;
            }
            // The first two words are copied from the statement itself, so that the comparison
            // turns on the fields alone. They must be listed in the order of nonterminal numbers,
            // which is also their order from bit 0 upward.
            std::vector<std::string> have{a[0], a[1]};
            for (size_t n = 1; n < m.nts.size(); n++)
                if (m.nts[n].word == w)
                    have.push_back(m.nts[n].name + ":" + std::to_string(m.nts[n].width));
            if (have != a)
                error(e.loc, "choice word %d holds %s, not %s", w, have.size() > 2 ? join(have, 2).c_str() : "nothing",
                      join(a, 2).c_str());
        } else if (what == "chain") {
            if (a.size() < 3) {
                error(e.loc, "%%expect chain takes NAME RULE ...");
                continue;
            }
            int n = ntnamed(a[1]);
            if (!n) {
                error(e.loc, "the grammar has no nonterminal %s", a[1].c_str());
                continue;
            }
            // As above, the head of the statement is copied and the rest must match in number and
            // order. The expected order is that of the chains list, with the highest rule number
            // first.
            std::vector<std::string> have{a[0], a[1]};
            for (int k : m.nts[n].chains)
                have.push_back(std::to_string(k));
            if (have.size() == 2)
                error(e.loc, "the grammar has no _chain_%s", a[1].c_str());
            else if (have != a)
                error(e.loc, "_chain_%s tries rules %s, not %s", a[1].c_str(), join(have, 2).c_str(),
                      join(a, 2).c_str());
        } else if (what == "renumber") {
            int a1, b1, a2, b2;
            if (a.size() != 3 || !to_range(a[1], a1, b1) || !to_range(a[2], a2, b2) || b1 - a1 != b2 - a2) {
                error(e.loc, "%%expect renumber takes BASE-RANGE RANGE of equal length");
                continue;
            }
            if (!g.hasbase) {
                error(e.loc, "%%expect renumber needs %%base");
                continue;
            }
            // Both ranges have the same length, so base rule a1 + k has to be rule a2 + k here.
            // With ranges 5-8 and 7-10, base rule 6 must be rule 8. It stops at the first
            // mismatch, since one shift usually displaces the rest of the range too.
            for (int k = 0; k <= b1 - a1; k++) {
                int found = 0;
                for (size_t i = 0; i < g.basenumbers.size(); i++)
                    if (g.basenumbers[i] == a1 + k)
                        found = (int)i + 1;
                if (found != a2 + k) {
                    if (found)
                        error(e.loc, "base rule %d is rule %d here, not %d", a1 + k, found, a2 + k);
                    else
                        error(e.loc, "base rule %d is dropped, not rule %d", a1 + k, a2 + k);
                    break;
                }
            }
        } else {
            error(e.loc, "unknown statement %%expect %s", what.c_str());
        }
    }
    return errors == before;
}

}  // namespace

// The counter is reset here, so the function can be called again for another grammar. After a
// false result m may be partly filled and should not be used.
bool read_grammar(const std::string &path, Matcher &m) {
    errors = 0;
    Source src;
    Resolved g;
    std::vector<std::string> stack;
    // The counter is tested as well as the result, so an error that was only counted still makes
    // the whole read fail.
    if (!load(path, nullptr, src, g, m, stack) || errors)
        return false;
    // The generated code lives in a namespace of the grammar's name.
    if (!isident(m.name)) {
        fprintf(stderr, "%s: the grammar's name \"%s\" is no identifier; give one with %%name\n",
                path.c_str(), m.name.c_str());
        return false;
    }
    return true;
}
