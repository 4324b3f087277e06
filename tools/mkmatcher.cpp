// mkmatcher: turns a tree grammar into its matcher.
//
//     mkmatcher [-d DEPFILE] GRAMMAR OUTPUT.cpp
//
// writes OUTPUT.cpp, the matcher, and OUTPUT.h, its declarations, and with
// -d a make rule naming every grammar file read.  On any error it writes a
// message "FILE:LINE: TEXT" per fault to standard error, writes no output
// and exits with status 1.  The build runs it on every grammar file; no
// matcher is written by hand.
//
// The grammar file
// ----------------
// A grammar is read line by line.  Blank lines and lines whose first
// non-blank characters are "//" are ignored.  Every other line is a
// directive (first character "%"), a rule row, or a change.
//
// Rule rows, one per rule, in rule-number order:
//
//     NUMBER | RULE | TEMPLATE | COST
//
//   NUMBER    the rule number; the rows must count 1, 2, 3, ... without gaps.
//   RULE      "lhs: pattern": a nonterminal, a colon, one blank, then either a
//             nonterminal alone (a chain rule) or an operator with up to two
//             sub-patterns in parentheses, separated by "," without blanks:
//             "reg: ADDI4(reg,rc)", "stmt: ASGNB(reg,INDIRB(reg))", "stmt: reg".
//             A pattern has at most 10 nonterminal leaves.
//             A name that reads as an operator name (generic name, type
//             suffix F I U P V or B, optional size: "CNSTI4", "ASGNB",
//             "VREGP", "IASMV") is a terminal; any other identifier is a
//             nonterminal.  "stmt" is nonterminal 1; the others are numbered
//             by first appearance, a rule's left side before its pattern.
//   TEMPLATE  one or more adjacent C string literals, copied byte for byte
//             into the rule's template; a template ending in a newline makes
//             the rule an instruction.  A template must not end in a lone
//             "%", and a kid escape %0-%9 must name a nonterminal leaf of the
//             pattern (a chain rule has one: its right side).
//   COST      the rest of the line: a constant from 0 to 32767, or a C++
//             expression of the node p being labelled, such as a hook call
//             "inrange(p,1,4)", a back-end variable "mulcost", or a sum
//             "10 + markmove(p)".  The value is added to the costs of the
//             pattern's nonterminal leaves; 32767 is infinite.
//
// A rule X: INDIRx(VREGP) whose template is "# read register\n" is a
// read-register rule: when recomputable(p) holds, the node also takes every
// zero cost, with its choice, of the tree that its temporary caches.
//
// Directives:
//
//   %name IDENT         the namespace of the generated code (default: the
//                       grammar file's name without its extension)
//   %nosize             terminals are operators without their size, and the
//                       labeller ignores the size of a node's operator
//   %term OP OP ...     declares terminals beyond those the patterns use; a
//                       node with such an operator is labelled with no rule
//   %prologue ... %end  C++ lines copied into the matcher before it (the
//                       hooks and variables that costs name); a grammar of
//                       changes may inherit it, so what it defines is static
//                       or inline
//   %base FILE          this grammar is FILE's (relative to this file) with
//                       the changes below; it inherits FILE's terminals,
//                       %nosize, and its prologue unless it has its own
//   %first N ...        rules tried before the other rules rooted at the same
//                       operator, in the order given (the others follow in
//                       ascending order); so a rule can win a tie of cost
//                       that a lower-numbered rule would otherwise take.
//                       Numbers are those of the final grammar; a grammar of
//                       changes does not inherit its base's %first
//   %expect WHAT ...    a statement about the grammar, checked after reading:
//       rules N, instructions N, chains N, readregs N, nonterminals N,
//       terminals N, emit2 N (templates beginning with "#"),
//       twoaddress N (templates beginning with "?"),
//       nonterm NUMBER NAME RULES WIDTH    a nonterminal's number, rule count
//                                          and choice-field width in bits,
//       word W NAME:WIDTH ...              the fields of choice word W, in order,
//       chain NAME RULE ...                the rules _chain_NAME tries, in order,
//       renumber A-B C-D                   base rules A..B are rules C..D here.
//
// Changes (only with %base; base rules are named by their base numbers and
// their text, which must match the base):
//
//   drop N | RULE                      removes base rule N
//   template N | RULE | TEMPLATE       replaces its template
//   cost N | RULE | COST               replaces its cost
//   move N | RULE | after M            puts base rule N right after base rule M
//   add N | RULE | TEMPLATE | COST     a new rule, numbered N in the result
//
// Drops and moves are applied first, then the added rules are put in place
// in ascending order of their numbers; the result is numbered from 1.
//
// The generated matcher
// ---------------------
// In namespace NAME: _label, _rule, _kids and the tables _kidnonterms,
// _ruletext, _rulefmt, _ruleinst and _nontermnames, declared in OUTPUT.h
// with the nonterminal numbers (_stmt_NT, ...) and the choice-field layout;
// one private _chain_NT per nonterminal that stands alone on the right of a
// chain rule, and one _rulesof_NT table per nonterminal.  Its match record
// is cost[0..N] (16 bits each, padded to a multiple of 4 bytes) followed by
// the choice words.
#include "mkmatcher.h"

#include <cstdio>
#include <fstream>

static void usage() {
    fprintf(stderr, "usage: mkmatcher [-d depfile] grammar output.cpp\n");
    exit(1);
}

static std::string make_escaped(const std::string &s) {
    std::string e;
    for (char c : s) {
        if (c == ' ' || c == '#')
            e += '\\';
        if (c == '$')
            e += '$';
        e += c;
    }
    return e;
}

int main(int argc, char *argv[]) {
    std::string depfile, grammar, output;
    int i = 1;
    if (i + 1 < argc && std::string(argv[i]) == "-d") {
        depfile = argv[i + 1];
        i += 2;
    }
    if (argc - i != 2)
        usage();
    grammar = argv[i];
    output = argv[i + 1];
    std::string header = output;
    if (header.size() > 4 && header.compare(header.size() - 4, 4, ".cpp") == 0)
        header.resize(header.size() - 4);
    header += ".h";

    Matcher m;
    if (!read_grammar(grammar, m) || !write_matcher(m, output, header)) {
        std::remove(output.c_str());
        std::remove(header.c_str());
        return 1;
    }
    if (!depfile.empty()) {
        std::ofstream d(depfile, std::ios::trunc);
        d << make_escaped(output) << ":";
        for (const std::string &g : m.deps)
            d << " " << make_escaped(g);
        d << "\n";
        if (!d.flush()) {
            fprintf(stderr, "mkmatcher: cannot write %s\n", depfile.c_str());
            std::remove(output.c_str());
            std::remove(header.c_str());
            return 1;
        }
    }
    return 0;
}
