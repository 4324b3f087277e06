// Generated matchers: labelling, costs, chain closure, read-register rules,
// the tables and the fatal paths, over the test grammars toy and toyb
// (tests/unit/grammars).
#include "ansic.h"
#include "toy_matcher.h"
#include "toyb_matcher.h"
#include "toyfirst_matcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The toy grammar's back-end variable and hook.
int toyweight;
static int toyhook_calls;
int toyhook(Node *p) {
    (void)p;
    toyhook_calls++;
    return 0;
}

namespace {

constexpr int INF = 0x7fff;

constexpr int sized(int op, int size) { return op + (size << 10); }

Node *node(int op, Node *l = nullptr, Node *r = nullptr) {
    Node *p = arena_new<Node>(ARENA_FUNC);
    p->op = (short)op;
    p->kids[0] = l;
    p->kids[1] = r;
    return p;
}

Symbol *symbol() { return arena_new<Symbol>(ARENA_FUNC); }

Node *cnst(int op, int value) {
    Node *p = node(op);
    p->syms[0] = symbol();
    p->syms[0]->scope = CONSTANTS;
    p->syms[0]->u.c.value.ival = value;
    return p;
}

Node *cnsti4(int value) { return cnst(sized(CNSTI, 4), value); }

// A read of a register variable: INDIRI4(VREGP) with its result symbol.
Node *regread() {
    Node *p = node(sized(INDIRI, 4), node(VREGP));
    p->syms[RX] = symbol();
    p->syms[RX]->sclass = REGISTER;
    return p;
}

int cost(Node *p, int nt) { return matchcost(p->x.match, nt); }

class Matcher : public testing::Test {
  protected:
    void SetUp() override {
        toyweight = 0;
        toyhook_calls = 0;
    }
    void TearDown() override { arena_free_all(ARENA_FUNC); }
};

TEST_F(Matcher, NumbersStmtFirstThenNonterminalsByFirstAppearance) {
    const char *toynames[] = {nullptr, "stmt", "reg", "con", "small", "addr", "a", "b", "c", nullptr};
    for (int i = 0; i < 10; i++) {
        SCOPED_TRACE(i);
        if (toynames[i])
            EXPECT_STREQ(toy::_nontermnames[i], toynames[i]);
        else
            EXPECT_EQ(toy::_nontermnames[i], nullptr);
    }
    EXPECT_EQ(toy::_reg_NT, 2);
    EXPECT_EQ(toy::_c_NT, 8);
    // After the move in toyb, "b: reg" comes before "a: reg".
    EXPECT_STREQ(toyb::_nontermnames[6], "b");
    EXPECT_STREQ(toyb::_nontermnames[7], "a");
    EXPECT_EQ(toy::_nrules, 20);
    EXPECT_EQ(toyb::_nrules, 21);
}

TEST_F(Matcher, TablesHoldTheRowsOfTheGrammar) {
    EXPECT_EQ(toy::_ruletext[0], nullptr);
    EXPECT_EQ(toy::_rulefmt[0], nullptr);
    EXPECT_STREQ(toy::_ruletext[16], "stmt: ASGNB(reg,INDIRB(reg))");
    EXPECT_STREQ(toy::_rulefmt[1], "# read register\n");
    EXPECT_STREQ(toy::_rulefmt[19], "100%%");
    EXPECT_STREQ(toy::_rulefmt[4], "");
    const char inst[] = {0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0};
    for (int r = 0; r <= 20; r++)
        EXPECT_EQ(toy::_ruleinst[r], inst[r]) << "rule " << r;

    struct {
        int rule;
        std::vector<short> nts;
    } kids[] = {
        {1, {0}},                                // INDIRI4(VREGP): no nonterminal leaf
        {3, {toy::_con_NT, 0}},                  // chain rule: its right side
        {9, {toy::_addr_NT, toy::_reg_NT, 0}},   // left to right
        {15, {toy::_addr_NT, 0}},                // under an inner terminal
        {16, {toy::_reg_NT, toy::_reg_NT, 0}},
    };
    for (auto &k : kids) {
        SCOPED_TRACE(k.rule);
        for (size_t i = 0; i < k.nts.size(); i++)
            EXPECT_EQ(toy::_kidnonterms[k.rule][i], k.nts[i]);
    }
    // Equal vectors are one vector.
    EXPECT_EQ(toy::_kidnonterms[7], toy::_kidnonterms[8]);
    EXPECT_EQ(toy::_kidnonterms[2], toy::_kidnonterms[10]);
}

TEST_F(Matcher, ChangesOfABaseGrammarDropMoveAddAndReplace) {
    struct {
        int rule;
        const char *text, *fmt;
    } rows[] = {
        {1, "stmt: LABELV", "%a:\n"},               // added at 1
        {2, "reg: INDIRI4(VREGP)", "# read register\n"},
        {8, "reg: ADDI4(reg,reg)", "addl %0,%1\n"},   // new template; its twin dropped
        {9, "stmt: ASGNI4(addr,reg)", "st %1,%0\n"},
        {10, "reg: NEGI4(reg)", "neg %0\n"},        // added at 10
        {17, "stmt: ASGNB(reg,INDIRB(reg))", "copy %0,%1\n"},
        {18, "b: reg", ""},
        {19, "a: reg", ""},                          // moved after "b: reg"
        {21, "c: b", "%0"},
    };
    for (auto &r : rows) {
        SCOPED_TRACE(r.rule);
        EXPECT_STREQ(toyb::_ruletext[r.rule], r.text);
        EXPECT_STREQ(toyb::_rulefmt[r.rule], r.fmt);
    }
    // The cost of "reg: con" became 5.
    Node *p = cnsti4(9);
    toyb::_label(p);
    EXPECT_EQ(cost(p, toyb::_reg_NT), 5);
    EXPECT_EQ(toyb::_rule(p->x.match, toyb::_reg_NT), 4);
}

TEST_F(Matcher, EqualCostKeepsTheLowerRuleNumber) {
    Node *p = node(sized(ADDI, 4), regread(), regread());
    toy::_label(p);
    // Rules 7 and 8 both cost 2 over two register reads; 6 does not apply.
    EXPECT_EQ(cost(p, toy::_reg_NT), 2);
    EXPECT_EQ(toy::_rule(p->x.match, toy::_reg_NT), 7);
    EXPECT_EQ(cost(p, toy::_small_NT), INF);
    EXPECT_EQ(toy::_rule(p->x.match, toy::_small_NT), 0);
}

TEST_F(Matcher, ChainRulesAreTriedInDescendingRuleNumber) {
    // c derives at cost 1 through "c: a" (19) and through "c: b" (20);
    // _chain_reg meets "b: reg" (18) before "a: reg" (17), so 20 stays.
    Node *p = regread();
    toy::_label(p);
    EXPECT_EQ(cost(p, toy::_c_NT), 1);
    EXPECT_STREQ(toy::_ruletext[toy::_rule(p->x.match, toy::_c_NT)], "c: b");
    // In toyb "a: reg" is the higher-numbered, so "c: a" wins there.
    Node *q = regread();
    toyb::_label(q);
    EXPECT_EQ(cost(q, toyb::_c_NT), 1);
    EXPECT_STREQ(toyb::_ruletext[toyb::_rule(q->x.match, toyb::_c_NT)], "c: a");
}

TEST_F(Matcher, RulesNamedFirstAreTriedBeforeTheirOperatorsOthers) {
    // Both CALLI4 and NEGI4 reach stmt at cost 0 directly and through reg;
    // the rule tried first keeps a tie, and %first puts rule 3 first.
    Node *call = node(sized(CALLI, 4), cnsti4(1));
    toyfirst::_label(call);
    EXPECT_EQ(cost(call, toyfirst::_stmt_NT), 0);
    EXPECT_EQ(toyfirst::_rule(call->x.match, toyfirst::_stmt_NT), 3);
    EXPECT_EQ(toyfirst::_rule(call->x.match, toyfirst::_reg_NT), 1);
    Node *neg = node(sized(NEGI, 4), cnsti4(1));
    toyfirst::_label(neg);
    EXPECT_EQ(cost(neg, toyfirst::_stmt_NT), 0);
    EXPECT_EQ(toyfirst::_rule(neg->x.match, toyfirst::_stmt_NT), 2);
}

TEST_F(Matcher, ChainClosureDerivesEveryReachableNonterminal) {
    Node *p = cnsti4(2);
    toy::_label(p);
    struct {
        int nt, cost, rule;
    } want[] = {
        {toy::_con_NT, 0, 2},   {toy::_small_NT, 0, 5}, {toy::_reg_NT, 1, 3}, {toy::_stmt_NT, 1, 4},
        {toy::_addr_NT, 1, 11}, {toy::_a_NT, 1, 17},    {toy::_b_NT, 1, 18},  {toy::_c_NT, 2, 20},
    };
    for (auto &w : want) {
        SCOPED_TRACE(toy::_nontermnames[w.nt]);
        EXPECT_EQ(cost(p, w.nt), w.cost);
        EXPECT_EQ(toy::_rule(p->x.match, w.nt), w.rule);
    }
    // An addition of a small constant uses the cheaper increment.
    Node *q = node(sized(ADDI, 4), regread(), cnsti4(4));
    toy::_label(q);
    EXPECT_EQ(toy::_rule(q->x.match, toy::_reg_NT), 6);
    EXPECT_EQ(cost(q, toy::_reg_NT), 1);
}

TEST_F(Matcher, HookOfInfiniteCostLosesEvenToNoDerivation) {
    struct {
        int value;
        int small;
    } cases[] = {{0, INF}, {1, 0}, {4, 0}, {5, INF}, {-1, INF}, {100, INF}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.value);
        Node *p = cnsti4(c.value);
        toy::_label(p);
        EXPECT_EQ(cost(p, toy::_small_NT), c.small);
        EXPECT_EQ(toy::_rule(p->x.match, toy::_small_NT), c.small ? 0 : 5);
    }
}

// The ways to the subtrees of _kids that the code generator walks: steps
// in the low 4 bits, then one bit per step, 1 for kids[1].
TEST_F(Matcher, KidWaysFollowTheLeavesOfEachPattern) {
    struct {
        int rule;
        std::vector<int> ways;
    } cases[] = {
        {3, {0}},        // reg: con
        {7, {1, 1 | 1 << 4}},  // reg: ADDI4(reg,reg)
        {15, {2}},       // reg: CVII4(INDIRI1(addr))
        {16, {1, 2 | 1 << 4}},  // stmt: ASGNB(reg,INDIRB(reg))
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.rule);
        for (size_t i = 0; i < c.ways.size(); i++)
            EXPECT_EQ(toy::_kidways[c.rule][i], c.ways[i]);
        EXPECT_EQ(toy::_kidnonterms[c.rule][c.ways.size()], 0);
    }
}

// The chain closure of a rule's cost just below infinity: what the
// closure reaches at that cost or more stays underived.
TEST_F(Matcher, ChainClosureStopsAtInfinity) {
    struct {
        int weight;
        int reg, c;
        int crule;
    } cases[] = {
        {0, 10, 11, 20}, {INF - 13, INF - 3, INF - 2, 20}, {INF - 12, INF - 2, INF - 1, 20},
        {INF - 11, INF - 1, INF, 0}, {INF - 10, INF, INF, 0},
    };
    for (auto &w : cases) {
        SCOPED_TRACE(w.weight);
        Node *p = node(sized(MUL + I, 4), regread(), regread());
        toyweight = w.weight;
        toy::_label(p);
        EXPECT_EQ(cost(p, toy::_reg_NT), w.reg);
        for (int nt : {toy::_stmt_NT, toy::_addr_NT, toy::_a_NT, toy::_b_NT})
            EXPECT_EQ(cost(p, nt), w.reg);
        EXPECT_EQ(toy::_rule(p->x.match, toy::_b_NT), w.reg < INF ? 18 : 0);
        EXPECT_EQ(cost(p, toy::_c_NT), w.c);
        EXPECT_EQ(toy::_rule(p->x.match, toy::_c_NT), w.crule);
    }
}

TEST_F(Matcher, CostExpressionsReadVariablesAndCallHooks) {
    Node *p = node(sized(MUL + I, 4), regread(), regread());
    toyweight = 5;
    toy::_label(p);
    EXPECT_EQ(cost(p, toy::_reg_NT), 15);
    EXPECT_EQ(toy::_rule(p->x.match, toy::_reg_NT), 14);
    // The variable is read at each labelling; reaching 0x7fff makes the
    // only rule for MULI4 inapplicable.
    toyweight = INF - 10;
    toy::_label(p);
    EXPECT_EQ(cost(p, toy::_reg_NT), INF);
    EXPECT_EQ(toy::_rule(p->x.match, toy::_reg_NT), 0);

    // The hook runs only when the inner operator matches.
    Node *addr = node(sized(ADDRLP, 4));
    Node *load = node(sized(CVII, 4), node(sized(INDIRI, 1), addr));
    toy::_label(load);
    EXPECT_EQ(toyhook_calls, 1);
    EXPECT_EQ(cost(load, toy::_reg_NT), 2);
    EXPECT_EQ(toy::_rule(load->x.match, toy::_reg_NT), 15);
    Node *kids[2] = {};
    EXPECT_EQ(toy::_kids(load, 15, kids), kids);
    EXPECT_EQ(kids[0], addr);
    Node *other = node(sized(CVII, 4), cnsti4(1));
    toy::_label(other);
    EXPECT_EQ(toyhook_calls, 1);
    EXPECT_EQ(cost(other, toy::_reg_NT), INF);

    // markmove marks the copy as it is costed.
    Node *copy = node(sized(LOADI, 4), regread());
    EXPECT_EQ(copy->x.ismove, 0u);
    toy::_label(copy);
    EXPECT_EQ(copy->x.ismove, 1u);
    EXPECT_EQ(cost(copy, toy::_reg_NT), 1);
    EXPECT_EQ(toy::_rule(copy->x.match, toy::_reg_NT), 13);
}

TEST_F(Matcher, ReadOfACachedConstantTakesItsZeroCosts) {
    Node *cse = cnsti4(3);
    toy::_label(cse);
    Node *p = regread();
    p->syms[RX]->temporary = 1;
    p->syms[RX]->u.t.cse = cse;
    toy::_label(p);
    EXPECT_EQ(p->x.recompute, 1u);
    // con and small cost 0 in the constant's record, with its choices.
    EXPECT_EQ(cost(p, toy::_con_NT), 0);
    EXPECT_EQ(toy::_rule(p->x.match, toy::_con_NT), 2);
    EXPECT_EQ(cost(p, toy::_small_NT), 0);
    EXPECT_EQ(toy::_rule(p->x.match, toy::_small_NT), 5);
    // reg is the register read itself, and its chains follow from cost 0.
    EXPECT_EQ(cost(p, toy::_reg_NT), 0);
    EXPECT_EQ(toy::_rule(p->x.match, toy::_reg_NT), 1);
    EXPECT_EQ(cost(p, toy::_stmt_NT), 0);
    EXPECT_EQ(cost(p, toy::_c_NT), 1);

    // So an addition of the temporary uses the constant's increment rule.
    Node *sum = node(sized(ADDI, 4), regread(), p);
    toy::_label(sum);
    EXPECT_EQ(toy::_rule(sum->x.match, toy::_reg_NT), 6);
}

TEST_F(Matcher, ReadOfAComputedTemporaryTakesNothing) {
    Node *cse = node(sized(ADDI, 4), regread(), regread());
    toy::_label(cse);
    Node *p = regread();
    p->syms[RX]->temporary = 1;
    p->syms[RX]->u.t.cse = cse;
    toy::_label(p);
    EXPECT_EQ(p->x.recompute, 0u);
    EXPECT_EQ(cost(p, toy::_con_NT), INF);
    EXPECT_EQ(cost(p, toy::_reg_NT), 0);
    EXPECT_EQ(toy::_rule(p->x.match, toy::_reg_NT), 1);
}

TEST_F(Matcher, TerminalInsidePatternsOnlyLabelsItsKids) {
    Node *dst = regread(), *src = regread();
    Node *indir = node(INDIRB, src);
    Node *p = node(ASGNB, dst, indir);
    toy::_label(p);
    EXPECT_NE(src->x.match, nullptr);
    EXPECT_EQ(cost(indir, toy::_reg_NT), INF);
    EXPECT_EQ(cost(p, toy::_stmt_NT), 0);
    EXPECT_EQ(toy::_rule(p->x.match, toy::_stmt_NT), 16);
    Node *kids[2] = {};
    toy::_kids(p, 16, kids);
    EXPECT_EQ(kids[0], dst);
    EXPECT_EQ(kids[1], src);
}

TEST_F(Matcher, DeclaredTerminalWithoutRulesLabelsNothing) {
    Node *kid = regread();
    Node *p = node(CALLB, kid);
    toy::_label(p);
    EXPECT_EQ(kid->x.match, nullptr);
    for (int nt = 1; nt <= toy::_nnonterms; nt++) {
        EXPECT_EQ(cost(p, nt), INF);
        EXPECT_EQ(toy::_rule(p->x.match, nt), 0);
    }
}

TEST_F(Matcher, KidsOfAChainRuleIsTheNodeItself) {
    Node *p = cnsti4(7);
    Node *kids[2] = {};
    toy::_kids(p, 3, kids);
    EXPECT_EQ(kids[0], p);
    // A pattern without nonterminal leaves stores nothing.
    Node *untouched[2] = {p, p};
    toy::_kids(cnsti4(1), 2, untouched);
    EXPECT_EQ(untouched[0], p);
}

TEST_F(Matcher, RuleOfANullStateIsNoRule) {
    for (int nt = 1; nt <= toy::_nnonterms; nt++)
        EXPECT_EQ(toy::_rule(nullptr, nt), 0);
}

TEST_F(Matcher, InrangeComparesByTheOperatorsSuffix) {
    auto with = [](int op, void (*set)(Symbol *)) {
        Node *p = cnst(op, 0);
        set(p->syms[0]);
        return p;
    };
    struct {
        Node *p;
        int lo, hi, want;
    } cases[] = {
        {cnsti4(-5), -8, -1, 0},
        {cnsti4(-5), 0, 10, INF},
        {cnsti4(10), 0, 10, 0},
        {cnsti4(11), 0, 10, INF},
        // Unsigned: lo and hi are read as unsigned too.
        {with(sized(CNSTU, 4), [](Symbol *s) { s->u.c.value.uval = 0x80000000u; }), 1, -1, 0},
        {with(sized(CNSTU, 4), [](Symbol *s) { s->u.c.value.uval = 0x80000000u; }), 0, 0x7fffffff, INF},
        {with(sized(CNSTU, 2), [](Symbol *s) { s->u.c.value.uval = 65535; }), 0, 65535, 0},
        // Pointers: only the null pointer, and only when the range holds 0.
        {with(sized(CNSTP, 4), [](Symbol *s) { s->u.c.value.pval = nullptr; }), 0, 0, 0},
        {with(sized(CNSTP, 4), [](Symbol *s) { s->u.c.value.pval = nullptr; }), 1, 4, INF},
        {with(sized(CNSTP, 4), [](Symbol *s) { s->u.c.value.pval = (void *)s; }), 0, 65535, INF},
        // Frame addresses compare the variable's offset.
        {with(sized(ADDRF + P, 4), [](Symbol *s) { s->x.offset = 8; }), 0, 255, 0},
        {with(sized(ADDRLP, 4), [](Symbol *s) { s->x.offset = -4; }), -128, 127, 0},
        {with(sized(ADDRLP, 4), [](Symbol *s) { s->x.offset = -200; }), -128, 127, INF},
        // Anything else is out of range.
        {with(sized(ADDRGP, 4), [](Symbol *s) { s->x.offset = 0; }), -128, 127, INF},
        {with(sized(CNSTF, 4), [](Symbol *s) { s->u.c.value.dval = 0; }), -1, 1, INF},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.p->op << " in " << c.lo << ".." << c.hi);
        EXPECT_EQ(inrange(c.p, c.lo, c.hi), c.want);
    }
}

TEST_F(Matcher, RecomputableOnlyForTemporariesOfConstantsAndAddresses) {
    struct {
        int cseop;
        bool temporary;
        int want;
    } cases[] = {
        {sized(CNSTI, 4), true, 1}, {sized(ADDRGP, 4), true, 1}, {sized(ADDRF + P, 4), true, 1},
        {sized(ADDRLP, 4), true, 1}, {sized(ADDI, 4), true, 0}, {sized(INDIRI, 4), true, 0},
        {sized(CNSTI, 4), false, 0},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.cseop);
        Node *p = regread();
        p->syms[RX]->temporary = c.temporary;
        p->syms[RX]->u.t.cse = node(c.cseop);
        EXPECT_EQ(recomputable(p), c.want);
        EXPECT_EQ(p->x.recompute, (unsigned)c.want);
    }
    Node *p = regread();
    p->syms[RX]->temporary = 1;
    EXPECT_EQ(recomputable(p), 0);
    EXPECT_EQ(markmove(p), 1);
    EXPECT_EQ(p->x.ismove, 1u);
}

TEST(MatcherDeathTest, RecomputableNeedsAResultSymbol) {
    EXPECT_DEATH(recomputable(node(sized(INDIRI, 4), node(VREGP))), "p && p->syms\\[RX\\]");
}

// The fatal routine's line: the position of the current token (line 0, no
// file, in a unit test), the routine's name and the message.
std::string fatal(const char *routine, const char *message) {
    return std::string("^0: compiler error in ") + routine + "--" + message + "$";
}

TEST(MatcherDeathTest, RuleRejectsGoalsOutsideTheNonterminals) {
    EXPECT_EXIT(toy::_rule(nullptr, 0), testing::ExitedWithCode(1), fatal("_rule", "Bad goal nonterminal 0\n"));
    EXPECT_EXIT(toy::_rule(nullptr, 9), testing::ExitedWithCode(1), fatal("_rule", "Bad goal nonterminal 9\n"));
    EXPECT_EXIT(toy::_rule(nullptr, -1), testing::ExitedWithCode(1), fatal("_rule", "Bad goal nonterminal -1\n"));
}

TEST(MatcherDeathTest, KidsRejectsNullTreeNullKidsAndBadRules) {
    Node *kids[2];
    Node *p = cnsti4(1);
    EXPECT_EXIT(toy::_kids(nullptr, 1, kids), testing::ExitedWithCode(1), fatal("_kids", "Null tree\n"));
    EXPECT_EXIT(toy::_kids(p, 1, nullptr), testing::ExitedWithCode(1), fatal("_kids", "Null kids\n"));
    EXPECT_EXIT(toy::_kids(p, 0, kids), testing::ExitedWithCode(1), fatal("_kids", "Bad rule number 0\n"));
    EXPECT_EXIT(toy::_kids(p, 21, kids), testing::ExitedWithCode(1), fatal("_kids", "Bad rule number 21\n"));
    EXPECT_EXIT(toyb::_kids(p, 22, kids), testing::ExitedWithCode(1), fatal("_kids", "Bad rule number 22\n"));
}

TEST(MatcherDeathTest, LabelRejectsNullTreesAndBadTerminals) {
    EXPECT_EXIT(toy::_label(nullptr), testing::ExitedWithCode(1), fatal("_label", "Null tree\n"));
    // A kid that the operator's rules need but the node lacks.
    EXPECT_EXIT(toy::_label(node(sized(ADDI, 4), regread())), testing::ExitedWithCode(1),
                fatal("_label", "Null tree\n"));
    // ADDI2 is no terminal of the toy grammar.
    EXPECT_EXIT(toy::_label(node(sized(ADDI, 2), regread(), regread())), testing::ExitedWithCode(1),
                fatal("_label", "Bad terminal 2357\n"));
    EXPECT_EXIT(toy::_label(node(sized(ADDI, 4), regread(), node(sized(ADDI, 2)))), testing::ExitedWithCode(1),
                fatal("_label", "Bad terminal 2357\n"));
}

}  // namespace
