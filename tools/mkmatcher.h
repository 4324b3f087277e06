// mkmatcher.h: the records that the grammar reader hands the matcher writer.
// The generator is a build tool, so it uses the standard containers freely.
#ifndef MKMATCHER_H
#define MKMATCHER_H

#include <string>
#include <vector>

// A place in a grammar file, for messages.
struct Loc {
    std::string file;
    int line = 0;
};

// One rule as written: the row of a full grammar or the result of a change.
struct Row {
    int number = 0;
    std::string rule;      // "lhs: pattern"
    std::string tmplsrc;   // the template's string literal(s), as written
    std::string tmpl;      // the template's bytes
    std::string cost;      // the cost column, as written
    Loc loc;
};

// A pattern: a terminal with up to two sub-patterns, or a nonterminal leaf.
struct Pat {
    bool term = false;
    std::string name;
    int code = 0;  // operator code of a terminal
    int nt = 0;    // number of a nonterminal leaf
    std::vector<Pat> kids;
};

// One rule after analysis.
struct Rule {
    Row row;
    std::string lhsname;
    int lhs = 0;           // nonterminal number of the left side
    Pat pat;
    bool chain = false;    // the pattern is a nonterminal alone
    bool readreg = false;  // X: INDIRx(VREGP) with "# read register\n"
    bool inst = false;     // the template ends in a newline
    bool costconst = false;
    long costval = 0;      // the cost when costconst
    int position = 0;      // 1-based place among the rules of its left side
    std::vector<int> leafnts;            // nonterminals of the leaves, in order
    std::vector<std::string> leafpaths;  // "p->kids[0]->kids[1]" per leaf
    // The same ways for the code generator: per leaf, the number of steps
    // in the low 4 bits, then one bit per step, 1 for kids[1].
    std::vector<unsigned> leafways;
};

struct Nonterm {
    std::string name;
    std::vector<int> rules;   // rule numbers, ascending
    std::vector<int> chains;  // chain rules with this nonterminal alone on the right, descending
    int width = 0;
    int word = 0;
    int shift = 0;
};

struct Term {
    std::string name;
    int code = 0;
    int arity = -1;           // -1: used in no pattern
    std::vector<int> roots;   // rules whose pattern begins with it, ascending
};

// The analysed grammar, ready to be written out.
struct Matcher {
    std::string name;         // namespace of the generated code
    std::string grammarpath;
    bool nosize = false;
    std::string prologue;
    Loc prologueloc;
    std::vector<Rule> rules;  // index 0 unused
    std::vector<Nonterm> nts; // index 0 unused
    std::vector<Term> terms;  // in code order
    int words = 0;            // choice words of the record
    std::vector<std::string> deps;  // every grammar file read
};

// Reads, resolves, analyses and checks the grammar at path; false after
// reporting errors on stderr.
bool read_grammar(const std::string &path, Matcher &m);

// Writes the matcher source and header; false after reporting an error.
bool write_matcher(const Matcher &m, const std::string &cppath, const std::string &hpath);

#endif
