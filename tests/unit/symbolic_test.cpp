// The symbolic listing's node numbering on a forest too large for 16-bit
// numbers: every node keeps a number of its own, and the list holds each
// node once, kids before their parent.
#include "ansic.h"
#include "fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace {

Node *node(int op, Node *l = nullptr, Node *r = nullptr) {
    Node *p = arena_new<Node>(ARENA_FUNC);
    p->op = (short)(op + (4 << 10));
    p->kids[0] = l;
    p->kids[1] = r;
    return p;
}

Node *constant(int n) {
    Node *p = node(CNSTI);
    Symbol *s = arena_new<Symbol>(ARENA_FUNC);
    s->name = intern_decimal(n);
    s->scope = CONSTANTS;
    p->syms[0] = s;
    return p;
}

TEST(SymbolicListing, NumbersEveryNodeOfALargeForest) {
    // The DAG checker compares node sizes with the basic types.
    fixture::SavedBasicTypes saved_types;
    fixture::use_bare_types(2);
    Target *saved = IR;
    IR = &symbolicirixIR;

    // RETI4 over a left-deep chain of 20000 additions of constants.
    const int adds = 20000;
    Node *sum = constant(0);
    for (int i = 1; i <= adds; i++)
        sum = node(ADDI, sum, constant(i));
    Node *root = node(RETI, sum);
    const int nodes = 2 * adds + 2;

    Node *list = IR->genforest(root);
    std::string out = fixture::written([&] { IR->emitforest(list); });
    IR = saved;
    arena_free_all(ARENA_FUNC);

    std::istringstream lines(out);
    std::string line, last;
    std::set<int> numbers;
    int count = 0;
    while (std::getline(lines, line)) {
        last = line;
        count++;
        int n = std::stoi(line);
        EXPECT_GT(n, 0) << line;
        numbers.insert(n);
    }
    EXPECT_EQ(count, nodes);
    EXPECT_EQ((int)numbers.size(), nodes);
    EXPECT_EQ(*numbers.rbegin(), nodes);
    // The deepest constant comes first: the chain's additions number 2 to
    // adds + 1, so it is adds + 2.
    char first[32];
    snprintf(first, sizeof first, " %d. CNSTI4 0", adds + 2);
    EXPECT_EQ(out.substr(0, out.find('\n')), first);
    EXPECT_EQ(last, "1' RETI4 #2");
}

}  // namespace
