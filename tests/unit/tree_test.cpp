// Trees: operator names, allocation, the trace print table and the
// reduction of discarded values with its warnings.
#include "ansic.h"
#include "fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An operator code packs three parts: the size from bit 10 up, the generic operator below it, and
// the type suffix in the low four bits. The name is generic name, suffix name and size in that
// order. ADD + 10 + (8 << 10) has suffix 10 and size 8, so it reads ADD, 10, 8. AND + (4 << 10)
// has suffix 0, and with a size present the 0 is printed too.
TEST(OperatorName, BuildsNameSuffixAndSize) {
    struct {
        int op;
        const char *name;
    } rows[] = {
        {CNSTI + (4 << 10), "CNSTI4"},
        {ADDI + (4 << 10), "ADDI4"},
        {CNSTU + (2 << 10), "CNSTU2"},
        {INDIRP + (2 << 10), "INDIRP2"},
        {ASGNB, "ASGNB"},
        {CALLB, "CALLB"},
        {CVC + V, "CVCV"},
        {LOADI + (4 << 10), "*LOAD*I4"},
        {VREGP, "44P"},  // VREG has no name: its index stands in
        {COND, "COND"},
        {RIGHT, "RIGHT"},
        {FIELD, "FIELD"},
        {NOT, "NOT"},
        {AND + (4 << 10), "AND04"},  // a size disables the bare form
        {ADD + 10 + (8 << 10), "ADD108"},
    };
    for (auto &row : rows)
        EXPECT_STREQ(operator_name(row.op), row.name) << row.op;
    // Names are interned.
    EXPECT_EQ(operator_name(ADDI + (4 << 10)), intern_c_string("ADDI4"));
}

// The name tables are indexed by parts of the code: operator_names by opindex(op), suffix_names by
// the low four bits. A suffix with no letter holds its own decimal index, which is where the 0 in
// AND04 and the 10 in ADD108 come from. Reordering either table without the codes breaks the
// names.
TEST(OperatorName, TablesFollowTheCodes) {
    EXPECT_STREQ(operator_names[0], "");
    EXPECT_STREQ(operator_names[opindex(CNST)], "CNST");
    EXPECT_STREQ(operator_names[opindex(LOAD)], "*LOAD*");
    EXPECT_STREQ(operator_names[opindex(FIELD)], "FIELD");
    EXPECT_STREQ(operator_names[opindex(BXOR)], "BXOR");
    EXPECT_STREQ(suffix_names[0], "0");
    EXPECT_STREQ(suffix_names[B], "B");
    EXPECT_STREQ(suffix_names[15], "15");
}

// Trees come from whichever arena tree_arena names, ARENA_STMT unless a caller switches it. A null
// type is accepted. The fields that new_tree is given no value for, node and u.sym, must read as
// null because later code tests them.
TEST(NewTree, ComesZeroedFromTheTreeArena) {
    EXPECT_EQ(tree_arena, ARENA_STMT);
    Tree *l = new_tree(CNSTI, nullptr, nullptr, nullptr);
    Tree *p = new_tree(NEGI, nullptr, l, nullptr);
    EXPECT_EQ(p->op, NEGI);
    EXPECT_EQ(p->kids[0], l);
    EXPECT_EQ(p->kids[1], nullptr);
    EXPECT_EQ(p->node, nullptr);
    EXPECT_EQ(p->u.sym, nullptr);
    arena_free_all(ARENA_STMT);
}

// parse_in_arena takes a plain function pointer, which cannot carry captured state, so the
// callback leaves what it saw in these two globals.
int parsed_token;
int arena_while_parsing;
Tree *parse_recording(int token) {
    parsed_token = token;
    arena_while_parsing = tree_arena;
    return new_tree(CNSTI, nullptr, nullptr, nullptr);
}

// The tree built inside the callback lives in ARENA_FUNC, so that is the arena freed at the end.
// tree_arena must be back at ARENA_STMT after the call, or later trees would go to the wrong
// arena.
TEST(NewTree, ParseInArenaSwitchesAndRestores) {
    Tree *p = parse_in_arena(parse_recording, ';', ARENA_FUNC);
    EXPECT_NE(p, nullptr);
    EXPECT_EQ(parsed_token, ';');
    EXPECT_EQ(arena_while_parsing, ARENA_FUNC);
    EXPECT_EQ(tree_arena, ARENA_STMT);
    arena_free_all(ARENA_FUNC);
}

// tree_print_id enters an unknown pointer with the next number and returns the old number for a
// known one. tree_print_entry maps a number back to its row, and with 0 it empties the table and
// returns null. The test starts and ends with that call, so numbers from other tests cannot shift
// its own.
TEST(PrintTable, NumbersFromOneAndGrows) {
    EXPECT_EQ(tree_print_entry(0), nullptr);
    // Just the addresses of these elements are used, as 1500 distinct keys.
    static int objects[1500];
    for (int i = 0; i < 1500; i++)
        ASSERT_EQ(tree_print_id(&objects[i]), i + 1);
    // Known pointers keep their ids, including those entered before growth.
    EXPECT_EQ(tree_print_id(&objects[0]), 1);
    EXPECT_EQ(tree_print_id(&objects[499]), 500);
    EXPECT_EQ(tree_print_id(&objects[1499]), 1500);
    // objects[700] was the 701st pointer entered, so this row and tree_print_entry(701) below are
    // the same one. The mark set through the first must be seen through the second.
    PrintId *row = tree_print_entry(tree_print_id(&objects[700]));
    EXPECT_EQ(row->tree, &objects[700]);
    EXPECT_EQ(row->printed, 0);
    row->printed = 1;
    EXPECT_EQ(tree_print_entry(701)->printed, 1);
    // Emptying restarts the numbering with clear marks.
    EXPECT_EQ(tree_print_entry(0), nullptr);
    EXPECT_EQ(tree_print_id(&objects[700]), 1);
    EXPECT_EQ(tree_print_entry(1)->printed, 0);
    EXPECT_EQ(tree_print_id(&objects[3]), 2);
    tree_print_entry(0);
}

// ---------------------------------------------------------- reduction

class Reduce : public fixture::Diagnosing {};

// The full text of one warning. Tests compare whole output with it, so a second or missing warning
// fails, and they join it to other text to check number and order.
const char *const ELIDED = "0: warning: expression with no effect elided\n";

// Builds the address of a global named x. Each call makes a new symbol, so two results never share
// a node or a symbol even though the names are equal.
Tree *address(Type *ty) {
    Symbol *p = arena_new<Symbol>(ARENA_PERM);
    p->name = intern_c_string("x");
    p->scope = GLOBAL;
    p->type = ty;
    Tree *t = new_tree(ADDRGP, pointer_type(ty), nullptr, nullptr);
    t->u.sym = p;
    return t;
}

// type_suffix_code includes the size from bit 10 up. The mask 0x3ff removes it, so int, coded 4 *
// 1024 + I, gives plain INDIRI, the sizeless form that the other trees here use.
Tree *read(Type *ty) {
    return new_tree((INDIR + type_suffix_code(ty)) & 0x3ff, ty, address(ty), nullptr);
}

// The callee is the address of an old-style function returning ty, and the null right kid means no
// arguments. The mask drops the size as in read().
Tree *call(Type *ty) {
    Type *fty = function_type(ty, nullptr, 1);
    return new_tree((CALL + type_suffix_code(ty)) & 0x3ff, ty, address(fty), nullptr);
}

// The operator and type are those of int whatever the operands are, so targets should be int
// objects.
Tree *assign(Tree *target, Tree *value) {
    return new_tree(ASGNI, inttype, target, value);
}

// The trees have no call or assignment at any depth, so nothing remains of them. The addition
// discards two reads and the negation nests another operator, yet a tree gives one warning, not
// one per node.
TEST_F(Reduce, ValuesWithoutEffectsVanishWithOneWarning) {
    Tree *rows[] = {
        constant_tree(inttype, 1),
        address(inttype),
        read(inttype),
        new_tree(ADDI, inttype, read(inttype), read(inttype)),
        new_tree(NEGI, inttype, new_tree(BCOMI, inttype, read(inttype), nullptr), nullptr),
        new_tree(EQI, inttype, read(inttype), constant_tree(inttype, 0)),
    };
    // Each pass expects exactly one warning, which works because diagnostics() hands back just the
    // text written since it was last asked.
    for (Tree *p : rows) {
        EXPECT_EQ(reduce_to_effects(p), nullptr) << operator_name(p->op);
        EXPECT_EQ(diagnostics(), ELIDED) << operator_name(p->op);
    }
}

// Assignments and calls come back as the very same node, not a copy, and without a warning. A null
// tree is accepted and stays null.
TEST_F(Reduce, EffectsRemainUnchanged) {
    Tree *a = assign(address(inttype), constant_tree(inttype, 1));
    Tree *f = call(inttype);
    EXPECT_EQ(reduce_to_effects(a), a);
    EXPECT_EQ(reduce_to_effects(f), f);
    EXPECT_EQ(reduce_to_effects(nullptr), nullptr);
    EXPECT_EQ(diagnostics(), "");
}

// The same two shapes vanish with a warning in the first test of this group. With
// constant_required set they are returned untouched and silently, because the caller still needs
// the value.
TEST_F(Reduce, ConstantsStayInsideConstantExpressions) {
    constant_required = 1;
    Tree *c = constant_tree(inttype, 1);
    Tree *a = address(inttype);
    EXPECT_EQ(reduce_to_effects(c), c);
    EXPECT_EQ(reduce_to_effects(a), a);
    EXPECT_EQ(diagnostics(), "");
}

// The limit of one warning holds within a single call and is not remembered for the next, so two
// discarded expressions give two messages.
TEST_F(Reduce, EachCallWarnsOnce) {
    reduce_to_effects(read(inttype));
    reduce_to_effects(read(inttype));
    EXPECT_EQ(diagnostics(), std::string(ELIDED) + ELIDED);
}

TEST_F(Reduce, OperandsKeepTheirEffects) {
    // x + f() leaves the call; f() + g() leaves both, in a sequence.
    Tree *f = call(inttype), *g = call(inttype);
    // The read of x disappears, so the left side of the resulting RIGHT is null and the call is on
    // the right. The warning stands for the discarded addition.
    Tree *p = reduce_to_effects(new_tree(ADDI, inttype, read(inttype), f));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->op, RIGHT);
    EXPECT_EQ(p->kids[0], nullptr);
    EXPECT_EQ(p->kids[1], f);
    EXPECT_EQ(diagnostics(), ELIDED);
    // Both operands survive here and keep their order, f on the left and g on the right. There is
    // still one warning, since the product itself is thrown away.
    p = reduce_to_effects(new_tree(MULI, inttype, f, g));
    ASSERT_EQ(p->op, RIGHT);
    EXPECT_EQ(p->kids[0], f);
    EXPECT_EQ(p->kids[1], g);
    EXPECT_EQ(diagnostics(), ELIDED);
}

// A RIGHT of void type is how a cast to void looks. The read beneath it is dropped just as in the
// other tests, but without a message.
TEST_F(Reduce, VoidExpressionsAreSilent) {
    Tree *cast = new_tree(RIGHT, voidtype, nullptr, read(inttype));
    EXPECT_EQ(reduce_to_effects(cast), nullptr);
    EXPECT_EQ(diagnostics(), "");
}

// This is the tree of x++ used as a statement: the old value, then the assignment, then the old
// value again as result. The node x appears three times, as value, as addend and through its
// address as target. Dropping the reads must give no warning, because the program did not write
// them as separate expressions.
TEST_F(Reduce, PostIncrementKeepsOnlyTheAssignment) {
    Tree *x = read(inttype);
    Tree *inc = assign(x->kids[0], new_tree(ADDI, inttype, x, constant_tree(inttype, 1)));
    Tree *p = new_tree(RIGHT, inttype, new_tree(RIGHT, inttype, x, inc), x);
    EXPECT_EQ(reduce_to_effects(p), inc);
    EXPECT_EQ(diagnostics(), "");
}

// A call returning a block is followed by a read of the place it was stored in. Discarding the
// result drops that read silently and leaves the CALLB node itself.
TEST_F(Reduce, StructureCallKeepsTheCall) {
    Type *s = array_type(inttype, 2, 0);  // any block type
    Tree *c = new_tree(CALLB, s, address(s), address(s));
    Tree *p = new_tree(RIGHT, s, c, new_tree(INDIRB, s, address(s), nullptr));
    EXPECT_EQ(reduce_to_effects(p), c);
    EXPECT_EQ(diagnostics(), "");
}

// The INDIRI node has plain int type, so the qualifier can be found only in the type of the
// pointer it reads through. The volatile message comes first and the usual one after it, two lines
// for one tree.
TEST_F(Reduce, VolatileReadsWarn) {
    Type *vint = qualify_type(VOLATILE, inttype);
    Tree *ptr = read(pointer_type(vint));
    Tree *p = new_tree(INDIRI, inttype, ptr, nullptr);
    EXPECT_EQ(reduce_to_effects(p), nullptr);
    EXPECT_EQ(diagnostics(), std::string("0: warning: reference to `volatile int' elided\n") + ELIDED);
}

TEST_F(Reduce, ConversionsWarnWhenTheyLoseBits) {
    struct {
        Tree *p;
        // True when exactly one elided warning is expected, false when there must be no output.
        bool warns;
    } rows[] = {
        // (char)x narrows; (double)x and (long)x do not warn themselves.
        {new_tree(CVII, signedchartype, read(inttype), nullptr), true},
        {new_tree(CVIF, doubletype, read(inttype), nullptr), true},
        {new_tree(CVII, longtype, constant_tree(inttype, 1), nullptr), true},
        {new_tree(CVII, signedchartype, call(inttype), nullptr), false},
        {new_tree(CVIF, doubletype, call(inttype), nullptr), false},
        // A discarded call result loses nothing the program can see, so
        // no conversion of a call warns, through other conversions too.
        {new_tree(CVFI, inttype, call(doubletype), nullptr), false},
        {new_tree(CVFF, floattype, call(doubletype), nullptr), false},
        {new_tree(CVFF, doubletype, call(floattype), nullptr), false},
        {new_tree(CVUI, inttype, call(unsignedtype), nullptr), false},
        {new_tree(CVUU, unsignedchartype, call(unsignedtype), nullptr), false},
        {new_tree(CVII, signedchartype, new_tree(CVUI, inttype, call(unsignedtype), nullptr), nullptr),
         false},
        {new_tree(CVFI, inttype, read(doubletype), nullptr), true},
        {new_tree(CVUU, unsignedchartype, read(unsignedtype), nullptr), true},
        {new_tree(CVUU, unsignedlongtype, call(unsignedtype), nullptr), false},
        {new_tree(CVPU, unsignedtype, call(voidptrtype), nullptr), false},
    };
    // Just the warnings are compared, not the reduced trees. The pairs to look at differ in the
    // operand alone: a conversion over read() warns, while the same conversion over call() is
    // silent.
    for (auto &row : rows) {
        reduce_to_effects(row.p);
        EXPECT_EQ(diagnostics(), row.warns ? ELIDED : "") << operator_name(row.p->op);
    }
}

// The right operand of && and || runs conditionally, so an effect there needs the operator and its
// left operand kept. With the effect on the left alone, f() || x shrinks to f(). The diagnostics
// check covers both reductions, which together give one warning.
TEST_F(Reduce, LogicalOperatorsKeepAnEffectOnTheRight) {
    Tree *f = call(inttype);
    Tree *p = new_tree(AND, inttype, read(inttype), f);
    EXPECT_EQ(reduce_to_effects(p), p);
    EXPECT_EQ(p->kids[1], f);
    p = new_tree(OR, inttype, f, read(inttype));
    EXPECT_EQ(reduce_to_effects(p), f);
    EXPECT_EQ(diagnostics(), ELIDED);
    // A right operand that reduces gives a new tree: the original keeps its
    // comparison for a use as a value elsewhere.
    Tree *test = new_tree(NE + I, inttype, f, integer_constant_tree(0, inttype));
    // The right side is f() != 0, whose comparison is useless once the value is dropped. The new
    // OR node carries the reduced operand, while p->kids[1] must still be the comparison.
    p = new_tree(OR, inttype, read(inttype), test);
    Tree *r = reduce_to_effects(p);
    ASSERT_NE(r, nullptr);
    EXPECT_NE(r, p);
    EXPECT_EQ(r->op, OR);
    EXPECT_EQ(p->kids[1], test);
    EXPECT_EQ(diagnostics(), ELIDED);
}

// A conditional is a COND whose right kid is a RIGHT holding the two arms, true arm on the left.
// Each arm assigns its value to the temporary in u.sym, so once the value is unused those
// assignments have no purpose.
TEST_F(Reduce, ConditionalsDropTheTemporary) {
    Symbol *t = arena_new<Symbol>(ARENA_PERM);
    t->type = inttype;
    Tree *target = new_tree(ADDRLP, pointer_type(inttype), nullptr, nullptr);
    target->u.sym = t;
    // c ? x : y with a temporary reduces to c alone.
    Tree *arms = new_tree(RIGHT, inttype, assign(target, read(inttype)),
                          assign(target, read(inttype)));
    Tree *p = new_tree(COND, inttype, read(inttype), arms);
    p->u.sym = t;
    EXPECT_EQ(reduce_to_effects(p), nullptr);
    EXPECT_EQ(diagnostics(), ELIDED);
    // c ? f() : y keeps the call and no longer assigns the temporary; the
    // reduced form is a new tree, and the original, which may be used as a
    // value elsewhere, still assigns it.
    Tree *f = call(inttype);
    // The arms are kept in variables so that the end of the test can show that they are still
    // attached to the original tree.
    Tree *first = assign(target, f), *second = assign(target, read(inttype));
    arms = new_tree(RIGHT, inttype, first, second);
    p = new_tree(COND, inttype, read(inttype), arms);
    p->u.sym = t;
    // The condition node is shared by old and new trees, but the arms get a new RIGHT holding the
    // bare call and null. A null u.sym marks that no temporary is set any more.
    Tree *r = reduce_to_effects(p);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->op, COND);
    EXPECT_EQ(r->u.sym, nullptr);
    EXPECT_EQ(r->kids[0], p->kids[0]);
    ASSERT_NE(r->kids[1], nullptr);
    EXPECT_EQ(r->kids[1]->op, RIGHT);
    EXPECT_EQ(r->kids[1]->kids[0], f);
    EXPECT_EQ(r->kids[1]->kids[1], nullptr);
    EXPECT_EQ(p->u.sym, t);
    EXPECT_EQ(arms->kids[0], first);
    EXPECT_EQ(arms->kids[1], second);
    EXPECT_EQ(diagnostics(), ELIDED);
}

}  // namespace
