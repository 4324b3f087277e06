// emit.cpp: writes the matcher of an analysed grammar.  The header declares
// what a back end puts into its target record; the source holds the record
// layout, the tables, the labeller with one case per terminal, the chain
// functions, the rule look-up and the kid extractor, all inside a namespace
// named for the grammar.  Cost expressions and the prologue carry #line
// directives, so that the compiler reports their faults at the grammar row.
#include "mkmatcher.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

// Output text with a running line count, for #line directives.
struct Out {
    std::string text;
    int line = 1;
    std::string path;
    void put(const std::string &s) {
        text += s;
        for (char c : s)
            line += c == '\n';
    }
    // Directs diagnostics of what follows back to the output itself.
    void resync() { put("#line " + std::to_string(line + 1) + " \"" + path + "\"\n"); }
};

std::string quoted_path(const std::string &s) {
    std::string q;
    for (char c : s) {
        if (c == '\\' || c == '"')
            q += '\\';
        q += c;
    }
    return q;
}

const Nonterm &nt(const Matcher &m, int n) { return m.nts[n]; }

std::string ntconst(const Matcher &m, int n) { return "_" + nt(m, n).name + "_NT"; }

std::string mask(const Nonterm &n) { return std::to_string((1u << n.width) - 1) + "u"; }

// "_setchoice(_st, word, shift, mask, value);"
std::string setchoice(const Matcher &m, int n, int value) {
    const Nonterm &x = nt(m, n);
    return "_setchoice(_st, " + std::to_string(x.word) + ", " + std::to_string(x.shift) + ", " + mask(x) + ", " +
           std::to_string(value) + "u);";
}

// "_c = TERMS + COST;" where COST is the rule's constant, omitted when it
// is 0, or its expression, written on a line of its own under #line.
void cost_sum(Out &o, const Rule &r, std::vector<std::string> terms, const std::string &indent) {
    if (r.costconst) {
        if (r.costval || terms.empty())
            terms.push_back(std::to_string(r.costval));
        std::string sum;
        for (const std::string &t : terms)
            sum += (sum.empty() ? "" : " + ") + t;
        o.put(indent + "_c = " + sum + ";\n");
        return;
    }
    std::string sum;
    for (const std::string &t : terms)
        sum += " " + t + " +";
    o.put(indent + "_c =" + sum + "\n");
    o.put("#line " + std::to_string(r.row.loc.line) + " \"" + quoted_path(r.row.loc.file) + "\"\n");
    o.put(indent + "    (" + r.row.cost + ")\n");
    o.resync();
    o.put(indent + "    ;\n");
}

// Records cost _c for the rule's left side when it is strictly lower, and
// closes over the chain rules of that nonterminal.
void record(Out &o, const Matcher &m, const Rule &r, const std::string &indent) {
    std::string X = ntconst(m, r.lhs);
    o.put(indent + "if (_c < _st->cost[" + X + "]) {\n");
    o.put(indent + "    _st->cost[" + X + "] = (short)_c;\n");
    o.put(indent + "    " + setchoice(m, r.lhs, r.position) + "\n");
    if (!nt(m, r.lhs).chains.empty())
        o.put(indent + "    _chain_" + nt(m, r.lhs).name + "(p, _c);\n");
    o.put(indent + "}\n");
}

// The nonterminals that a chain from n can reach, n included.
std::vector<bool> reach(const Matcher &m, int n) {
    std::vector<bool> seen(m.nts.size());
    std::vector<int> work = {n};
    seen[n] = true;
    while (!work.empty()) {
        int y = work.back();
        work.pop_back();
        for (int rn : nt(m, y).chains) {
            int x = m.rules[rn].lhs;
            if (!seen[x]) {
                seen[x] = true;
                work.push_back(x);
            }
        }
    }
    return seen;
}

// What _chain_n does to a record in which n has just taken cost c and
// nothing else that n reaches has a derivation yet.  The walk below is
// _chain_n itself, run here on costs relative to c: while c + most (the
// largest sum it compares) stays below infinity, every comparison comes
// out as it does here, so the closure's end state is known in advance.
struct Closure {
    bool folds = true;       // every chain rule met has a constant cost >= 0
    long most = 0;
    std::vector<long> cost;  // relative to c; -1: not reached
    std::vector<int> position;
};

void walk(const Matcher &m, int n, long c, Closure &f) {
    for (int rn : nt(m, n).chains) {
        const Rule &r = m.rules[rn];
        if (!r.costconst || r.costval < 0 || c + r.costval >= 0x7fff) {
            f.folds = false;
            return;
        }
        long c2 = c + r.costval;
        f.most = std::max(f.most, c2);
        if (f.cost[r.lhs] < 0 || c2 < f.cost[r.lhs]) {
            f.cost[r.lhs] = c2;
            f.position[r.lhs] = r.position;
            walk(m, r.lhs, c2, f);
            if (!f.folds)
                return;
        }
    }
}

Closure fold(const Matcher &m, int n, int position) {
    Closure f;
    f.cost.assign(m.nts.size(), -1);
    f.position.assign(m.nts.size(), 0);
    f.cost[n] = 0;
    f.position[n] = position;
    walk(m, n, 0, f);
    return f;
}

// Records cost _c for rule r when nothing that its left side reaches has a
// derivation yet: the cost test is against infinity, the choice fields are
// still 0, and, while _c is small enough, the chain closure is stored as
// the constants that fold() found.
void record_fresh(Out &o, const Matcher &m, const Rule &r, const std::string &indent) {
    const Nonterm &x = nt(m, r.lhs);
    std::string X = ntconst(m, r.lhs);
    Closure f = fold(m, r.lhs, r.position);
    if (!x.chains.empty() && f.folds) {
        o.put(indent + "if ((unsigned)_c < " + std::to_string(0x7fff - f.most) + "u) {\n");
        std::vector<unsigned> bits(m.words);
        for (size_t k = 1; k < m.nts.size(); k++) {
            if (f.cost[k] < 0)
                continue;
            std::string sum = f.cost[k] ? "_c + " + std::to_string(f.cost[k]) : "_c";
            o.put(indent + "    _st->cost[" + ntconst(m, (int)k) + "] = (short)(" + sum + ");\n");
            bits[nt(m, (int)k).word] |= (unsigned)f.position[k] << nt(m, (int)k).shift;
        }
        for (int w = 0; w < m.words; w++)
            if (bits[w])
                o.put(indent + "    _st->choice[" + std::to_string(w) + "] |= " + std::to_string(bits[w]) + "u;\n");
        o.put(indent + "} else ");
    } else {
        o.put(indent);
    }
    o.put("if (_c < 0x7fff) {\n");
    o.put(indent + "    _st->cost[" + X + "] = (short)_c;\n");
    o.put(indent + "    _st->choice[" + std::to_string(x.word) + "] |= " +
          std::to_string((unsigned)r.position << x.shift) + "u;\n");
    if (!x.chains.empty())
        o.put(indent + "    _chain_" + x.name + "(p, _c);\n");
    o.put(indent + "}\n");
}

void inner_tests(const Pat &p, const std::string &path, bool nosize, std::vector<std::string> &tests) {
    for (size_t k = 0; k < p.kids.size(); k++) {
        const Pat &kid = p.kids[k];
        if (!kid.term)
            continue;
        std::string kpath = path + "->kids[" + std::to_string(k) + "]";
        std::string op = nosize ? "(" + kpath + "->op & 0x3ff)" : kpath + "->op";
        tests.push_back(op + " == " + std::to_string(kid.code) + " /* " + kid.name + " */");
        inner_tests(kid, kpath, nosize, tests);
    }
}

// Records cost _c for rule r.  set holds the nonterminals that the rules
// tried before r in this case may have given a cost, the others are still
// at infinity; it gains all that r's closure may touch.
void record_rule(Out &o, const Matcher &m, const Rule &r, const std::string &indent, std::vector<bool> &set) {
    std::vector<bool> touched = reach(m, r.lhs);
    bool fresh = true;
    for (size_t k = 1; k < set.size(); k++)
        if (touched[k] && set[k])
            fresh = false;
    if (fresh)
        record_fresh(o, m, r, indent);
    else
        record(o, m, r, indent);
    for (size_t k = 1; k < set.size(); k++)
        if (touched[k])
            set[k] = true;
}

// Emits the rules roots[from..] of the labeller's case of one terminal.
// A read-register rule may copy any cost of the tree that the temporary
// caches, so after it nothing is known to be at infinity.  The first one
// of a case therefore splits what follows it three ways (the register is
// recomputed, it is not, the kid is no register read), so that the other
// two ways keep what they know.
void try_rules(Out &o, const Matcher &m, const std::vector<int> &roots, size_t from, std::vector<bool> set,
               const std::string &indent0, bool split) {
    for (size_t i = from; i < roots.size(); i++) {
        const Rule &r = m.rules[roots[i]];
        std::string indent = indent0;
        o.put(indent + "// rule " + std::to_string(r.row.number) + ": " + r.row.rule + "\n");
        std::vector<std::string> tests;
        inner_tests(r.pat, "p", m.nosize, tests);
        if (!tests.empty()) {
            std::string cond;
            for (size_t k = 0; k < tests.size(); k++)
                cond += (k ? " &&\n" + indent + "    " : "") + tests[k];
            o.put(indent + "if (" + cond + ") {\n");
            indent += "    ";
        }
        std::vector<std::string> terms;
        for (size_t k = 0; k < r.leafnts.size(); k++)
            terms.push_back("_cost(" + r.leafpaths[k] + ", " + ntconst(m, r.leafnts[k]) + ")");
        if (r.readreg && split) {
            std::string in = indent + "    ";
            o.put(indent + "if (recomputable(p)) {\n" + in + "_copyzerocosts(p, _st);\n");
            cost_sum(o, r, terms, in);
            record(o, m, r, in);
            try_rules(o, m, roots, i + 1, std::vector<bool>(set.size(), true), in, false);
            o.put(indent + "} else {\n");
            std::vector<bool> kept = set;
            cost_sum(o, r, terms, in);
            record_rule(o, m, r, in, kept);
            try_rules(o, m, roots, i + 1, kept, in, false);
            o.put(indent + "}\n");
            if (!tests.empty()) {
                o.put(indent0 + "} else {\n");
                try_rules(o, m, roots, i + 1, set, indent, false);
                o.put(indent0 + "}\n");
            }
            return;
        }
        if (r.readreg) {
            o.put(indent + "if (recomputable(p))\n" + indent + "    _copyzerocosts(p, _st);\n");
            set.assign(set.size(), true);
        }
        cost_sum(o, r, terms, indent);
        record_rule(o, m, r, indent, set);
        if (!tests.empty())
            o.put(indent0 + "}\n");
    }
}

void write_header(Out &o, const Matcher &m, const std::string &guard) {
    int n = (int)m.nts.size() - 1;
    int ncost = (n + 1) + ((n + 1) & 1);
    o.put("// Generated by mkmatcher from " + m.grammarpath + "; do not edit.\n");
    o.put("// The matcher of grammar " + m.name + ": what a back end puts into the\n");
    o.put("// matcher slots of its target record, and the grammar's numbering.\n");
    o.put("#ifndef " + guard + "\n#define " + guard + "\n\n#include \"ansic.h\"\n\n");
    o.put("namespace " + m.name + " {\n\n");
    o.put("// Nonterminal numbers.\nenum {\n");
    for (int k = 1; k <= n; k++)
        o.put("    " + ntconst(m, k) + " = " + std::to_string(k) + ",\n");
    o.put("};\n\n");
    o.put("constexpr int _nrules = " + std::to_string(m.rules.size() - 1) + ";\n");
    o.put("constexpr int _nnonterms = " + std::to_string(n) + ";\n");
    size_t maxkids = 0;
    for (size_t k = 1; k < m.rules.size(); k++)
        maxkids = std::max(maxkids, m.rules[k].leafnts.size());
    o.put("// The most subtrees that _kids stores for one rule.\n");
    o.put("constexpr int _maxkids = " + std::to_string(maxkids) + ";\n\n");
    o.put("// Where each nonterminal's choice field lies in the record's choice\n");
    o.put("// words; the record is the 16-bit costs cost[0.." + std::to_string(ncost - 1) +
          "] followed by the words.\n");
    o.put("struct ChoiceField {\n    unsigned char word, shift, width;\n};\n");
    o.put("constexpr ChoiceField _choicefields[] = {\n    {0, 0, 0},\n");
    for (int k = 1; k <= n; k++)
        o.put("    {" + std::to_string(nt(m, k).word) + ", " + std::to_string(nt(m, k).shift) + ", " +
              std::to_string(nt(m, k).width) + "},  // " + nt(m, k).name + "\n");
    o.put("};\n");
    o.put("constexpr int _choicewords = " + std::to_string(m.words) + ";\n");
    o.put("constexpr int _recordbytes = " + std::to_string(ncost * 2 + m.words * 4) + ";\n\n");
    o.put("void _label(Node *p);\n");
    o.put("bool _hasterminal(int op);\n");
    o.put("int _rule(MatchRecord *state, int goal);\n");
    o.put("Node **_kids(Node *p, int rule, Node **kids);\n");
    o.put("extern const short *const _kidnonterms[];\n");
    o.put("extern const char *const _ruletext[];\n");
    o.put("extern const char *const _rulefmt[];\n");
    o.put("extern const char _ruleinst[];\n");
    o.put("extern const char *const _nontermnames[];\n");
    o.put("extern const MatchGoal _goals[];\n");
    o.put("extern const unsigned short *const _kidways[];\n\n");
    o.put("}  // namespace " + m.name + "\n\n");
    // One initializer for the eleven matcher slots, so that a record names its
    // matcher once: .x = {..., .blkloop = blkloop, NAME_MATCHER_SLOTS, .emit2 = ...}.
    const char *slots[] = {"_label", "_hasterminal", "_rule", "_kidnonterms", "_kids",
                           "_ruletext", "_rulefmt", "_ruleinst", "_nontermnames", "_goals", "_kidways"};
    o.put("// The matcher slots of a target record's code-generator part, in record\n");
    o.put("// order, for its designated initializer.\n");
    o.put("#define " + m.name + "_MATCHER_SLOTS");
    for (const char *s : slots)
        o.put(std::string(s == slots[0] ? " \\\n    " : ", \\\n    ") + "." + s + " = " + m.name + "::" + s);
    o.put("\n\n#endif\n");
}

void write_source(Out &o, const Matcher &m, const std::string &hname) {
    int n = (int)m.nts.size() - 1;
    int nrules = (int)m.rules.size() - 1;
    int ncost = (n + 1) + ((n + 1) & 1);
    bool readregs = false;
    for (int k = 1; k <= nrules; k++)
        readregs = readregs || m.rules[k].readreg;

    o.put("// Generated by mkmatcher from " + m.grammarpath + "; do not edit.\n");
    o.put("#include \"ansic.h\"\n#include \"" + hname + "\"\n\n#include <cstddef>\n#include <cstring>\n");
    if (!m.prologue.empty()) {
        o.put("#line " + std::to_string(m.prologueloc.line) + " \"" + quoted_path(m.prologueloc.file) + "\"\n");
        o.put(m.prologue);
        o.resync();
    }
    o.put("\nnamespace " + m.name + " {\n\n");

    // The record.
    o.put("// The match record of one node: costs by nonterminal, then the\n");
    o.put("// packed choice fields.\n");
    o.put("struct Record {\n    short cost[" + std::to_string(ncost) + "];\n    unsigned choice[" +
          std::to_string(m.words) + "];\n};\n");
    o.put("static_assert(sizeof(Record) == _recordbytes, \"record layout\");\n\n");
    o.put("static inline int _cost(Node *q, int nt) { return ((Record *)q->x.match)->cost[nt]; }\n\n");
    o.put("static inline unsigned _getchoice(const Record *r, int w, int s, unsigned m) {\n"
          "    return (r->choice[w] >> s) & m;\n}\n\n");
    o.put("static inline void _setchoice(Record *r, int w, int s, unsigned m, unsigned v) {\n"
          "    r->choice[w] = (r->choice[w] & ~(m << s)) | (v << s);\n}\n\n");

    // Tables.
    o.put("const char *const _nontermnames[] = {\n    nullptr,\n");
    for (int k = 1; k <= n; k++)
        o.put("    \"" + nt(m, k).name + "\",\n");
    o.put("    nullptr,\n};\n\n");
    for (int k = 1; k <= n; k++) {
        o.put("static const short _rulesof_" + nt(m, k).name + "[] = {0,");
        for (int r : nt(m, k).rules) {
            std::string number = std::to_string(r);
            o.put(" ");
            o.put(number);
            o.put(",");
        }
        o.put("};\n");
    }
    o.put("\n");
    std::map<std::vector<int>, int> vectors;
    std::vector<int> vecof(nrules + 1);
    for (int k = 1; k <= nrules; k++) {
        const std::vector<int> &v = m.rules[k].leafnts;
        auto it = vectors.find(v);
        if (it == vectors.end()) {
            int id = (int)vectors.size();
            vectors[v] = id;
            o.put("static const short _nts" + std::to_string(id) + "[] = {");
            for (int x : v)
                o.put(std::to_string(x) + ", ");
            o.put("0};\n");
            vecof[k] = id;
        } else {
            vecof[k] = it->second;
        }
    }
    o.put("\nconst short *const _kidnonterms[] = {\n    nullptr,\n");
    for (int k = 1; k <= nrules; k++)
        o.put("    _nts" + std::to_string(vecof[k]) + ",  // " + std::to_string(k) + "\n");
    o.put("};\n\n");
    // The ways to the subtrees that _kids stores, for the code generator.
    std::map<std::vector<unsigned>, int> ways;
    std::vector<int> wayof(nrules + 1);
    for (int k = 1; k <= nrules; k++) {
        const std::vector<unsigned> &v = m.rules[k].leafways;
        auto it = ways.find(v);
        if (it == ways.end()) {
            int id = (int)ways.size();
            ways[v] = id;
            std::string list;
            for (unsigned x : v)
                list += (list.empty() ? "" : ", ") + std::to_string(x);
            o.put("static const unsigned short _ways" + std::to_string(id) + "[] = {" + (list.empty() ? "0" : list) +
                  "};\n");
            wayof[k] = id;
        } else {
            wayof[k] = it->second;
        }
    }
    o.put("\nconst unsigned short *const _kidways[] = {\n    nullptr,\n");
    for (int k = 1; k <= nrules; k++)
        o.put("    _ways" + std::to_string(wayof[k]) + ",  // " + std::to_string(k) + "\n");
    o.put("};\n\n");
    o.put("const char *const _ruletext[] = {\n    nullptr,\n");
    for (int k = 1; k <= nrules; k++)
        o.put("    \"" + m.rules[k].row.rule + "\",  // " + std::to_string(k) + "\n");
    o.put("};\n\n");
    o.put("const char *const _rulefmt[] = {\n    nullptr,\n");
    for (int k = 1; k <= nrules; k++)
        o.put("    " + m.rules[k].row.tmplsrc + ",  // " + std::to_string(k) + "\n");
    o.put("};\n\n");
    o.put("const char _ruleinst[] = {\n    0,");
    for (int k = 1; k <= nrules; k++)
        o.put(std::string((k - 1) % 20 == 0 ? "\n    " : " ") + (m.rules[k].inst ? "1" : "0") + ",");
    o.put("\n};\n\n");

    // Chain functions.
    for (int k = 1; k <= n; k++)
        if (!nt(m, k).chains.empty())
            o.put("static void _chain_" + nt(m, k).name + "(Node *p, int c);\n");
    o.put("\n");

    if (readregs) {
        o.put("// A read of a temporary that caches a constant or an address can stand\n");
        o.put("// for that tree wherever the tree derives a nonterminal at cost 0.\n");
        o.put("static void _copyzerocosts(Node *p, Record *_st) {\n");
        o.put("    const Record *q = (const Record *)p->syms[RX]->u.t.cse->x.match;\n");
        o.put("    if (!q)\n        return;\n");
        o.put("    for (int i = 1; i <= _nnonterms; i++)\n");
        o.put("        if (q->cost[i] == 0) {\n");
        o.put("            const ChoiceField &f = _choicefields[i];\n");
        o.put("            unsigned m = (1u << f.width) - 1;\n");
        o.put("            _st->cost[i] = 0;\n");
        o.put("            _setchoice(_st, f.word, f.shift, m, _getchoice(q, f.word, f.shift, m));\n");
        o.put("        }\n}\n\n");
    }

    for (int k = 1; k <= n; k++) {
        const Nonterm &x = nt(m, k);
        if (x.chains.empty())
            continue;
        o.put("static void _chain_" + x.name + "(Node *p, int c) {\n");
        o.put("    Record *_st = (Record *)p->x.match;\n    int _c;\n");
        for (int rn : x.chains) {
            const Rule &r = m.rules[rn];
            o.put("    // rule " + std::to_string(rn) + ": " + r.row.rule + "\n");
            cost_sum(o, r, {"c"}, "    ");
            record(o, m, r, "    ");
        }
        o.put("}\n\n");
    }

    // The labeller.
    o.put("void _label(Node *p) {\n");
    o.put("    if (!p)\n        report_fatal(\"_label\", \"Null tree\\n\", 0);\n");
    o.put("    Record *_st = (Record *)arena_allocate(sizeof(Record), ARENA_FUNC);\n");
    o.put("    p->x.match = (MatchRecord *)_st;\n");
    o.put("    for (short &k : _st->cost)\n        k = 0x7fff;\n");
    o.put("    for (unsigned &w : _st->choice)\n        w = 0;\n");
    o.put("    [[maybe_unused]] int _c;\n");
    o.put(m.nosize ? "    switch (p->op & 0x3ff) {\n" : "    switch (p->op) {\n");
    for (const Term &t : m.terms) {
        o.put("    case " + std::to_string(t.code) + ":  // " + t.name + "\n");
        if (t.arity > 0)
            o.put("        _label(p->kids[0]);\n");
        if (t.arity > 1)
            o.put("        _label(p->kids[1]);\n");
        try_rules(o, m, t.roots, 0, std::vector<bool>(m.nts.size()), "        ", true);
        o.put("        break;\n");
    }
    o.put("    default:\n        report_fatal(\"_label\", \"Bad terminal %d\\n\", p->op);\n    }\n}\n\n");

    // Whether the grammar knows an operator, for callers that must refuse
    // what the labeller would fail on.
    o.put("bool _hasterminal(int op) {\n");
    o.put(m.nosize ? "    switch (op & 0x3ff) {\n" : "    switch (op) {\n");
    for (const Term &t : m.terms)
        o.put("    case " + std::to_string(t.code) + ":\n");
    if (!m.terms.empty())
        o.put("        return true;\n");
    o.put("    default:\n        return false;\n    }\n}\n\n");

    // Rule look-up: one row per goal, which the code generator also reads.
    o.put("const MatchGoal _goals[] = {\n    {0, 0, 0, nullptr},\n");
    for (int k = 1; k <= n; k++) {
        const Nonterm &x = nt(m, k);
        o.put("    {offsetof(Record, choice) + " + std::to_string(4 * x.word) + ", " + std::to_string(x.shift) + ", " +
              mask(x) + ", _rulesof_" + x.name + "},\n");
    }
    o.put("};\n\n");
    o.put("int _rule(MatchRecord *state, int goal) {\n");
    o.put("    if (goal < 1 || goal > _nnonterms)\n");
    o.put("        report_fatal(\"_rule\", \"Bad goal nonterminal %d\\n\", goal);\n");
    o.put("    if (!state)\n        return 0;\n");
    o.put("    const MatchGoal &g = _goals[goal];\n");
    o.put("    unsigned word;\n");
    o.put("    memcpy(&word, (const char *)state + g.offset, sizeof word);\n");
    o.put("    return g.rules[(word >> g.shift) & g.mask];\n}\n\n");

    // Kid extraction, one case per distinct list of leaf paths.
    o.put("Node **_kids(Node *p, int rule, Node **kids) {\n");
    o.put("    if (!p)\n        report_fatal(\"_kids\", \"Null tree\\n\", 0);\n");
    o.put("    if (!kids)\n        report_fatal(\"_kids\", \"Null kids\\n\", 0);\n");
    o.put("    switch (rule) {\n");
    std::map<std::vector<std::string>, std::vector<int>> groups;
    std::vector<std::vector<std::string>> order;
    for (int k = 1; k <= nrules; k++) {
        const std::vector<std::string> &paths = m.rules[k].leafpaths;
        if (!groups.count(paths))
            order.push_back(paths);
        groups[paths].push_back(k);
    }
    for (const std::vector<std::string> &paths : order) {
        const std::vector<int> &rs = groups[paths];
        std::string line = "   ";
        for (int k : rs) {
            std::string c = " case " + std::to_string(k) + ":";
            if (line.size() + c.size() > 96) {
                o.put(line + "\n");
                line = "   ";
            }
            line += c;
        }
        o.put(line + "\n");
        for (size_t i = 0; i < paths.size(); i++)
            o.put("        kids[" + std::to_string(i) + "] = " + paths[i] + ";\n");
        o.put("        break;\n");
    }
    o.put("    default:\n        report_fatal(\"_kids\", \"Bad rule number %d\\n\", rule);\n    }\n");
    o.put("    return kids;\n}\n\n");
    o.put("}  // namespace " + m.name + "\n");
}

bool write_file(const std::string &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out << text;
    if (!out || !out.flush()) {
        fprintf(stderr, "mkmatcher: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool write_matcher(const Matcher &m, const std::string &cppath, const std::string &hpath) {
    std::string hname = std::filesystem::path(hpath).filename().string();
    std::string guard;
    for (char c : m.name + "_MATCHER_H")
        guard += (char)toupper((unsigned char)c);
    Out h, c;
    h.path = quoted_path(hpath);
    c.path = quoted_path(cppath);
    write_header(h, m, guard);
    write_source(c, m, hname);
    return write_file(hpath, h.text) && write_file(cppath, c.text);
}
