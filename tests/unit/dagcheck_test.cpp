// The DAG checker: its matcher's record layout and costs, and checkroot on
// hand-built forests: well-typed roots pass, a kid of the wrong type class
// or a node of a size that no C type of its class has ends the process
// after printing the DAG.
#include "ansic.h"
#include "dagcheck_matcher.h"
#include "fixture.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

constexpr int sized(int op, int size) { return op + (size << 10); }

Node *node(int op, Node *l = nullptr, Node *r = nullptr) {
    Node *p = arena_new<Node>(ARENA_FUNC);
    p->op = (short)op;
    p->kids[0] = l;
    p->kids[1] = r;
    return p;
}

Node *leaf(int op, int size) {
    Node *p = node(sized(op, size));
    p->syms[0] = arena_new<Symbol>(ARENA_FUNC);
    return p;
}

class DagCheck : public testing::Test {
  protected:
    void SetUp() override { fixture::use_bare_types(2); }
    void TearDown() override { arena_free_all(ARENA_FUNC); }
    fixture::SavedBasicTypes saved;
};

Node *local() { return leaf(ADDRLP, 4); }
Node *global() { return leaf(ADDRGP, 4); }
Node *int4() { return leaf(CNSTI, 4); }

int cost(Node *p, int nt) { return matchcost(p->x.match, nt); }

constexpr int INF = 0x7fff;

std::string fatal(const char *routine, const char *message) {
    return std::string("^0: compiler error in ") + routine + "--" + message + "$";
}

TEST_F(DagCheck, ChoiceFieldsPackIntoTwoWords) {
    struct {
        int nt, word, shift, width;
    } want[] = {
        {dagcheck::_stmt_NT, 0, 0, 4}, {dagcheck::_P_NT, 0, 4, 4},  {dagcheck::_V_NT, 0, 8, 6},
        {dagcheck::_bogus_NT, 0, 14, 3}, {dagcheck::_I_NT, 0, 17, 5}, {dagcheck::_U_NT, 0, 22, 5},
        {dagcheck::_F_NT, 0, 27, 4},   {dagcheck::_B_NT, 1, 0, 2},
    };
    for (auto &w : want) {
        SCOPED_TRACE(dagcheck::_nontermnames[w.nt]);
        EXPECT_EQ(dagcheck::_choicefields[w.nt].word, w.word);
        EXPECT_EQ(dagcheck::_choicefields[w.nt].shift, w.shift);
        EXPECT_EQ(dagcheck::_choicefields[w.nt].width, w.width);
    }
    EXPECT_EQ(dagcheck::_choicewords, 2);

    // The record itself: costs cost[0..9], then the two choice words.
    Node *p = node(sized(ASGNI, 4), local(), int4());
    dagcheck::_label(p);
    const unsigned char *bytes = (const unsigned char *)p->x.match;
    unsigned words[2];
    memcpy(words, bytes + 20, sizeof words);
    // V by "V: ASGNI(P,I)" (34, the 9th rule of V), stmt by "stmt: V" (10th
    // of stmt); the others through bogus, entered by "bogus: V" (6th), each
    // by its first rule "X: bogus".
    unsigned word0 = 10u | 1u << 4 | 9u << 8 | 6u << 14 | 1u << 17 | 1u << 22 | 1u << 27;
    EXPECT_EQ(words[0], word0);
    EXPECT_EQ(words[1], 1u);
    short costs[9];
    memcpy(costs, bytes, sizeof costs);
    const short want_costs[9] = {INF, 0, 2, 0, 1, 2, 2, 2, 2};
    for (int i = 1; i < 9; i++)
        EXPECT_EQ(costs[i], want_costs[i]) << dagcheck::_nontermnames[i];
    EXPECT_EQ(dagcheck::_rule(p->x.match, dagcheck::_V_NT), 34);
    EXPECT_EQ(dagcheck::_rule(p->x.match, dagcheck::_B_NT), 21);
}

TEST_F(DagCheck, LabelsWithoutSizesAndChargesMismatchesThroughBogus) {
    // An assignment of a float to an int derives stmt only through bogus.
    Node *p = node(sized(ASGNI, 4), local(), leaf(CNSTF, 4));
    dagcheck::_label(p);
    EXPECT_EQ(cost(p, dagcheck::_stmt_NT), 2);
    Node *q = node(sized(ASGNI, 2), local(), leaf(CNSTI, 2));
    dagcheck::_label(q);
    EXPECT_EQ(cost(q, dagcheck::_stmt_NT), 0);
}

TEST(DagCheckDeathTest, RejectsOperatorsOutsideItsGrammar) {
    EXPECT_EXIT(dagcheck::_label(node(VREGP)), testing::ExitedWithCode(1), fatal("_label", "Bad terminal 711\n"));
    EXPECT_EXIT(dagcheck::_label(node(sized(LOADI, 4), int4())), testing::ExitedWithCode(1),
                fatal("_label", "Bad terminal 4325\n"));
    EXPECT_EXIT(dagcheck::_label(node(sized(INDIR + 3, 4), int4())), testing::ExitedWithCode(1),
                fatal("_label", "Bad terminal 4163\n"));
    Node *kids[2];
    EXPECT_EXIT(dagcheck::_rule(nullptr, 9), testing::ExitedWithCode(1), fatal("_rule", "Bad goal nonterminal 9\n"));
    EXPECT_EXIT(dagcheck::_kids(int4(), 120, kids), testing::ExitedWithCode(1),
                fatal("_kids", "Bad rule number 120\n"));
}

TEST_F(DagCheck, WellTypedRootsPass) {
    Node *roots[] = {
        node(sized(ASGNI, 4), local(), int4()),
        node(sized(ASGNI, 2), local(), leaf(CNSTI, 2)),
        node(sized(ASGNU, 1), local(), node(sized(CVIU, 1), int4())),
        node(sized(INDIRI, 4), global()),                       // an INDIR root
        node(sized(ARGB, 0), node(INDIRB, local())),            // block argument: no size
        node(ASGNB, local(), node(INDIRB, global())),
        node(sized(ASGNF, 8), local(),
             node(sized(ADDF, 8), node(sized(CVIF, 8), int4()), leaf(CNSTF, 8))),
        node(sized(ASGNP, 4), local(), node(sized(ADDP, 4), global(), int4())),
        node(sized(ASGNP, 4), local(), node(sized(ADDP, 4), leaf(CNSTU, 4), global())),
        node(sized(CALLI, 4), global()),                        // a call as a statement
        node(CALLV, global()),
        node(CALLB, global(), local()),
        node(sized(EQI, 4), int4(), node(sized(NEGI, 4), int4())),
        node(sized(GEU, 4), leaf(CNSTU, 4), node(sized(CVPU, 4), global())),
        node(sized(RETI, 4), node(sized(INDIRI, 4), local())),
        node(RETV), node(LABELV), node(JUMPV, global()),
    };
    for (Node *p : roots) {
        SCOPED_TRACE(p->op);
        checkroot(p);
    }
}

// Every failure prints the DAG to standard error, then fails an assertion.
const char failed[] = "Assertion `0' failed";

TEST_F(DagCheck, KidOfTheWrongTypeClassFails) {
    EXPECT_DEATH(checkroot(node(sized(ASGNI, 4), local(), leaf(CNSTF, 4))), failed);
    EXPECT_DEATH(checkroot(node(sized(ADDI, 4), int4(), int4())), failed);  // no statement
    EXPECT_DEATH(checkroot(node(sized(INDIRI, 4), int4())), failed);        // address expected
}

TEST_F(DagCheck, SizeWithoutACTypeFails) {
    // CNSTI2 passes where short has 2 bytes (above) and fails where no
    // integer type has.
    fixture::use_bare_types(4);
    EXPECT_DEATH(checkroot(node(sized(ASGNI, 2), local(), leaf(CNSTI, 2))), failed);
    fixture::use_bare_types(2);
    EXPECT_DEATH(checkroot(node(sized(RETV, 4))), failed);
    EXPECT_DEATH(checkroot(node(sized(LABELV, 1))), failed);
    EXPECT_DEATH(checkroot(node(sized(ASGNF, 2), local(), leaf(CNSTF, 2))), failed);
    EXPECT_DEATH(checkroot(node(sized(ASGNP, 4), local(), leaf(CNSTP, 2))), failed);
    EXPECT_DEATH(checkroot(node(sized(ASGNI, 4), local(), leaf(CNSTI, 3))), failed);
}

}  // namespace
