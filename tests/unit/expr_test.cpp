// Trees of names, values and calls: symbol references, member selection,
// decay and truth values, call trees and their argument chains, the walk
// that finds calls, and the run-time pointer checks of "-n".
#include "ansic.h"
#include "fixture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using fixture::program_name;

// These trees depend on global state: the scope level, the weight of a reference, the two checking
// functions and flags in IR. The fixture saves or resets all of it around each case, so a case can
// change any of them without cleaning up, even when an assertion ends it early.
struct ExprTest : ::testing::Test {
    int saved_level;
    float saved_weight;
    Symbol *saved_null_check, *saved_pointer_check;
    void SetUp() override {
        fixture::use_null_types();
        saved_level = level;
        saved_weight = ref_weight;
        saved_null_check = null_check_function;
        saved_pointer_check = pointer_check_function;
        // Cases run as if inside a block, so that temporaries get local addresses. Both checking
        // functions are cleared, which turns the pointer checks off until a case sets one.
        level = LOCAL;
        ref_weight = 1.0f;
        null_check_function = pointer_check_function = nullptr;
    }
    void TearDown() override {
        // The loop relies on exit_scope lowering level by itself. It does nothing when the level
        // has not risen above the saved one.
        while (level > saved_level)  // drops the tables made at LOCAL
            exit_scope();
        ref_weight = saved_weight;
        null_check_function = saved_null_check;
        pointer_check_function = saved_pointer_check;
        // The two target flags go back to 0 rather than to a saved value, so cases count on
        // finding them clear at the start.
        IR->mulops_calls = 0;
        IR->wants_argb = 0;
    }
};

// The record is not entered in any symbol table; the cases pass it on directly. They also count on
// its ref starting at 0.
Symbol *make_symbol(const char *name, Type *ty, int scope, int sclass) {
    Symbol *p = arena_new<Symbol>(ARENA_PERM);
    p->name = intern_c_string(name);
    p->type = ty;
    p->scope = scope;
    p->sclass = sclass;
    return p;
}

// struct S { int a; int b[3]; unsigned f : 3; }, laid out by hand.
Type *make_struct(const char *tag) {
    // The int a fills bytes 0 to 3, the array b bytes 4 to 15, and the unit of f begins at 16,
    // which makes 20 bytes in all. Bit positions count from 1, since 0 marks a member that is no
    // bit field. Each caller passes a tag of its own.
    Type *ty = new_tagged_type(STRUCT, intern_c_string(tag));
    Field *a = new_struct_field(intern_c_string("a"), ty, inttype);
    Field *b = new_struct_field(intern_c_string("b"), ty, array_type(inttype, 3, 0));
    Field *f = new_struct_field(intern_c_string("f"), ty, unsignedtype);
    a->offset = 0;
    b->offset = 4;
    f->offset = 16;
    f->bit_width = 3;
    f->bit_pos = 1;
    ty->size = 20;
    ty->align = 4;
    ty->u.sym->defined = 1;
    return ty;
}

Tree *int_tree(int n) { return constant_tree(inttype, n); }

// The ARG trees of an argument list, outermost (last argument) first.
std::vector<Tree *> arguments_of(Tree *call) {
    // With arguments, the first operand of a call is a RIGHT of the argument list and the
    // function's address. Without them it is the address alone, and the result is empty.
    std::vector<Tree *> args;
    Tree *f = call->kids[0];
    if (generic(f->op) != RIGHT)
        return args;
    // When some arguments contain calls, another RIGHT sits on top of the list, holding those
    // calls on its left. The test for an ARG on its right side recognizes this form and steps over
    // it.
    Tree *list = f->kids[0];
    if (generic(list->op) == RIGHT && generic(list->kids[1]->op) == ARG)
        list = list->kids[1];
    // Each ARG holds its value in the first operand and links to the argument before it in the
    // second, so the walk runs from the last argument to the first.
    for (; list != nullptr; list = list->kids[1])
        args.push_back(list);
    return args;
}

TEST_F(ExprTest, SymbolTreesByScopeAndClass) {
    Symbol *g = make_symbol("g", inttype, GLOBAL, AUTO);
    Tree *e = symbol_tree(g);
    EXPECT_EQ(e->op, INDIRI);
    EXPECT_EQ(e->type, inttype);
    EXPECT_EQ(e->kids[0]->op, ADDRGP);
    EXPECT_EQ(e->kids[0]->type, pointer_type(inttype));
    EXPECT_EQ(e->kids[0]->u.sym, g);
    // Each use adds the current ref_weight to the symbol's count. The weight is 1 here; the next
    // use is made at 10 and brings the count to 11.
    EXPECT_FLOAT_EQ(g->ref, 1.0f);

    ref_weight = 10.0f;
    symbol_tree(g);
    EXPECT_FLOAT_EQ(g->ref, 11.0f);

    Symbol *l = make_symbol("l", inttype, LOCAL, AUTO);
    EXPECT_EQ(symbol_tree(l)->kids[0]->op, ADDRLP);
    // A static inside a block has a fixed place like a global, so its class overrides its scope
    // when the address operator is chosen.
    Symbol *s = make_symbol("s", inttype, LOCAL + 1, STATIC);
    EXPECT_EQ(symbol_tree(s)->kids[0]->op, ADDRGP);
    Symbol *p = make_symbol("p", inttype, PARAM, AUTO);
    EXPECT_EQ(symbol_tree(p)->kids[0]->op, ADDRFP);

    // A const object reads as its unqualified type.
    Symbol *c = make_symbol("c", qualify_type(CONST, inttype), GLOBAL, AUTO);
    e = symbol_tree(c);
    EXPECT_EQ(e->type, inttype);
    EXPECT_EQ(e->kids[0]->type, pointer_type(c->type));
}

TEST_F(ExprTest, SymbolTreesOfArraysFunctionsAndExterns) {
    Type *aty = array_type(inttype, 4, 0);
    Symbol *a = make_symbol("a", aty, GLOBAL, AUTO);
    // Arrays and functions are not read: the tree is the bare address, carrying the array or
    // function type itself. decay_tree later turns that type into a pointer to the element or to
    // the function.
    Tree *e = symbol_tree(a);
    EXPECT_EQ(e->op, ADDRGP);
    EXPECT_EQ(e->type, aty);

    Type *fty = function_type(inttype, nullptr, 1);
    Symbol *f = make_symbol("f", fty, GLOBAL, EXTERN);
    e = symbol_tree(f);
    EXPECT_EQ(e->op, ADDRGP);
    EXPECT_EQ(e->type, fty);
    e = decay_tree(e);
    EXPECT_EQ(e->type, pointer_type(fty));
    EXPECT_EQ(decay_tree(symbol_tree(a))->type, pointer_type(inttype));

    // A block-scope extern stands for its file-scope symbol.
    Symbol *x = make_symbol("x", inttype, GLOBAL, EXTERN);
    Symbol *bx = make_symbol("x", inttype, LOCAL, EXTERN);
    // Only the alias links the two symbols. The use is counted on the file-scope symbol and the
    // block-scope one stays at 0, so code that asks whether a name was used has to look at x.
    bx->u.alias = x;
    e = symbol_tree(bx);
    EXPECT_EQ(e->kids[0]->op, ADDRGP);
    EXPECT_EQ(e->kids[0]->u.sym, x);
    EXPECT_FLOAT_EQ(x->ref, 1.0f);
    EXPECT_FLOAT_EQ(bx->ref, 0.0f);
}

TEST_F(ExprTest, StructureParameterHoldsItsAddress) {
    Type *sty = make_struct("P1");
    Symbol *p = make_symbol("sp", sty, PARAM, AUTO);
    Tree *e = symbol_tree(p);
    // The parameter's slot holds a pointer to the structure, so there are two reads: INDIRP
    // fetches that pointer and INDIRB the structure behind it. This is why the slot's address is a
    // pointer to a pointer.
    EXPECT_EQ(e->op, INDIRB);
    EXPECT_EQ(e->type, sty);
    EXPECT_EQ(e->kids[0]->op, INDIRP);
    EXPECT_EQ(e->kids[0]->type, pointer_type(sty));
    Tree *addr = e->kids[0]->kids[0];
    EXPECT_EQ(addr->op, ADDRFP);
    EXPECT_EQ(addr->type, pointer_type(pointer_type(sty)));
    EXPECT_FLOAT_EQ(p->ref, 1.0f);  // a use all the same, for the "-A -A" check

    // With this flag the structure itself lies in the parameter's place, and the extra pointer
    // read disappears.
    IR->wants_argb = 1;
    e = symbol_tree(p);
    EXPECT_EQ(e->op, INDIRB);
    EXPECT_EQ(e->kids[0]->op, ADDRFP);
    EXPECT_EQ(e->kids[0]->type, pointer_type(sty));
}

TEST_F(ExprTest, MembersOffsetsBitFieldsAndArrays) {
    Type *sty = make_struct("M1");
    Symbol *s = make_symbol("ms", pointer_type(sty), GLOBAL, AUTO);
    Tree *p = symbol_tree(s);  // a pointer read: not a named address

    Tree *a = field_tree(p, intern_c_string("a"));
    EXPECT_EQ(a->op, INDIRI);
    EXPECT_EQ(a->kids[0]->op, INDIRP);  // offset 0 adds nothing
    EXPECT_EQ(a->kids[0]->kids[0], p->kids[0]);

    Tree *b = field_tree(p, intern_c_string("b"));
    // An array member is not read either. The result is the computed address with the array type,
    // whose size is 3 * 4 = 12.
    EXPECT_EQ(b->type->op, ARRAY);
    EXPECT_EQ(b->type->size, 12);
    EXPECT_EQ(b->op, ADDP);

    Tree *f = field_tree(p, intern_c_string("f"));
    EXPECT_EQ(f->op, FIELD);
    EXPECT_EQ(f->type, unsignedtype);
    // A bit field is a FIELD node over a read of the whole unsigned unit that contains it. Width
    // and position stay in the field record that the node points to.
    EXPECT_EQ(f->kids[0]->op, INDIRU);
    EXPECT_EQ(f->u.field->bit_width, 3);
    EXPECT_EQ(generic(rightmost_tree(f)->op), FIELD);

    // Members of a const structure are const.
    Symbol *cs = make_symbol("cs", pointer_type(qualify_type(CONST, sty)), GLOBAL, AUTO);
    Tree *ca = field_tree(symbol_tree(cs), intern_c_string("a"));
    // As with named const objects, the const stays on the address and the read itself has type
    // int.
    EXPECT_EQ(ca->kids[0]->type, pointer_type(qualify_type(CONST, inttype)));
    Tree *cb = field_tree(symbol_tree(cs), intern_c_string("b"));
    // For an array member the qualifier goes to the element type, as an array has none of its own.
    EXPECT_EQ(cb->type->type, qualify_type(CONST, inttype));
}

TEST_F(ExprTest, TruthValuesAndRightmostOperands) {
    Symbol *x = make_symbol("tx", inttype, GLOBAL, AUTO);
    Tree *r = symbol_tree(x);
    Tree *lt = new_tree(LTI, inttype, r, int_tree(1));
    // A comparison already is a truth value and comes back as the same node, while a plain value
    // is compared with 0. value_tree works the other way: it leaves the plain value alone and
    // wraps the comparison in a conditional that yields an int.
    EXPECT_EQ(condition_tree(lt), lt);
    EXPECT_EQ(generic(condition_tree(r)->op), NE);
    EXPECT_EQ(value_tree(r), r);
    EXPECT_EQ(generic(value_tree(lt)->op), COND);

    // The inner RIGHT has no second operand, so its value is the first one. rightmost_tree has to
    // take that turn to reach lt, and condition_tree judges the whole sequence by what it finds
    // there.
    Tree *seq = new_tree(RIGHT, inttype, r, new_tree(RIGHT, inttype, lt, nullptr));
    EXPECT_EQ(rightmost_tree(seq), lt);
    EXPECT_EQ(condition_tree(seq), seq);
    // A void value is never made a truth value.
    Tree *v = new_tree(RIGHT, voidtype, nullptr, lt);
    EXPECT_EQ(value_tree(v), v);
}

TEST_F(ExprTest, AddressesAndLvalues) {
    Symbol *x = make_symbol("ax", inttype, GLOBAL, AUTO);
    Tree *r = symbol_tree(x);
    EXPECT_EQ(lvalue_tree(r), r->kids[0]);
    EXPECT_EQ(address_tree(r), r->kids[0]);
    Tree *seq = new_tree(RIGHT, inttype, nullptr, r);
    // The address is taken of the right operand, and the RIGHT is rebuilt around it so that the
    // left side is still evaluated.
    Tree *a = address_tree(seq);
    EXPECT_EQ(generic(a->op), RIGHT);
    EXPECT_EQ(a->kids[1], r->kids[0]);

    // Errors are counted from here, and the counter is put back at the end so that those provoked
    // on purpose do not show elsewhere. After reporting, both functions return their argument
    // unchanged.
    int errors = errcnt;
    Tree *sum = new_tree(ADDI, inttype, r, int_tree(1));
    EXPECT_EQ(lvalue_tree(sum), sum);
    EXPECT_EQ(address_tree(sum), sum);
    EXPECT_EQ(errcnt, errors + 2);

    // A conditional without a temporary has no address.
    Tree *cond = new_tree(COND, inttype, r,
                          new_tree(RIGHT, inttype, int_tree(1), int_tree(2)));
    EXPECT_EQ(address_tree(cond), cond);
    EXPECT_EQ(errcnt, errors + 3);
    errcnt = errors;
}

TEST_F(ExprTest, AddressOfConditionalTakesItsTemporary) {
    Type *sty = make_struct("C1");
    Symbol *s1 = make_symbol("cs1", sty, GLOBAL, AUTO);
    Symbol *s2 = make_symbol("cs2", sty, GLOBAL, AUTO);
    Symbol *c = make_symbol("cc", inttype, GLOBAL, AUTO);
    Tree *cond = conditional_tree(symbol_tree(c), symbol_tree(s1), symbol_tree(s2));
    ASSERT_EQ(generic(cond->op), COND);
    Symbol *tmp = cond->u.sym;
    ASSERT_NE(tmp, nullptr);
    Tree *a = address_tree(cond);
    // address_tree takes the temporary away from the conditional, which from then on is evaluated
    // only for its stores. The RIGHT runs it first and then gives the temporary's address. This
    // changes the tree passed in, so it must not be used for its value afterwards.
    EXPECT_EQ(cond->u.sym, nullptr);
    EXPECT_EQ(generic(a->op), RIGHT);
    // Which operator names the temporary depends on its scope and class; both forms are accepted.
    EXPECT_TRUE(a->kids[1]->op == ADDRLP || a->kids[1]->op == ADDRGP);
    EXPECT_EQ(a->kids[1]->u.sym, tmp);
}

TEST_F(ExprTest, CallsPromoteAndConvertTheirResults) {
    Type *fty = function_type(chartype, nullptr, 1);
    Symbol *f = make_symbol("fc", fty, GLOBAL, EXTERN);
    Tree *e = call_tree(decay_tree(symbol_tree(f)), chartype, nullptr, nullptr);
    // A function returning char is called at int, and the result is then converted to char, so the
    // call sits one level below the root. A float result needs no such step and the call itself is
    // the root.
    EXPECT_EQ(e->type, chartype);
    EXPECT_EQ(e->kids[0]->op, CALLI);
    EXPECT_EQ(e->kids[0]->type, inttype);

    Symbol *g = make_symbol("ff", function_type(floattype, nullptr, 1), GLOBAL, EXTERN);
    e = call_tree(decay_tree(symbol_tree(g)), floattype, nullptr, nullptr);
    EXPECT_EQ(e->op, CALLF);
    EXPECT_EQ(e->type, floattype);

    Symbol *h = make_symbol("fv", function_type(voidtype, nullptr, 1), GLOBAL, EXTERN);
    e = call_tree(decay_tree(symbol_tree(h)), voidtype, nullptr, nullptr);
    EXPECT_EQ(e->op, CALLV);

    // An array result, already reported with its declaration, calls at int.
    Type *aty = array_type(inttype, 2, 0);
    // The result type is passed apart from the function's own type, so h serves here although it
    // returns void.
    e = call_tree(decay_tree(symbol_tree(h)), aty, nullptr, nullptr);
    EXPECT_EQ(e->op, CALLI);
    e = call_tree(decay_tree(symbol_tree(h)), fty, nullptr, nullptr);
    EXPECT_EQ(e->op, CALLI);
}

TEST_F(ExprTest, StructureCallsUseTheirTemporary) {
    Type *sty = make_struct("R1");
    Symbol *f = make_symbol("fs", function_type(sty, nullptr, 1), GLOBAL, EXTERN);
    // The caller supplies the place for the result. It is made at the LOCAL level, which gives it
    // an ADDRLP address.
    Symbol *t3 = new_temporary(AUTO, sty);
    Tree *e = call_tree(decay_tree(symbol_tree(f)), sty, nullptr, t3);
    EXPECT_EQ(generic(e->op), RIGHT);
    EXPECT_EQ(e->type, sty);
    // The call gets the temporary's address as its second operand and stores the structure there.
    // The RIGHT then reads it back, so the order of its two sides matters.
    EXPECT_EQ(e->kids[0]->op, CALLB);
    EXPECT_EQ(e->kids[0]->kids[1]->op, ADDRLP);
    EXPECT_EQ(e->kids[0]->kids[1]->u.sym, t3);
    EXPECT_EQ(e->kids[1]->op, INDIRB);
    // The whole pair is recognized, not the read inside it, which looks like that of any other
    // structure.
    EXPECT_TRUE(is_struct_call_result(e));
    EXPECT_FALSE(is_struct_call_result(e->kids[1]));
    EXPECT_STREQ(function_designation(e->kids[0]->kids[0]), "`fs'");
    EXPECT_STREQ(function_designation(e->kids[1]), "a function");
}

TEST_F(ExprTest, NamedCallsChainArgumentsAndEarlierCalls) {
    Symbol *f = make_symbol("nf", function_type(inttype, nullptr, 1), GLOBAL, EXTERN);
    Tree *a1 = int_tree(1);
    // A null Tree * ends the argument list; in this call it is also the only entry.
    Tree *a2 = named_call_tree(f, nullptr, (Tree *)nullptr);
    Tree *a3 = int_tree(3);
    Tree *a4 = named_call_tree(f, nullptr, (Tree *)nullptr);
    Tree *e = named_call_tree(f, nullptr, a1, a2, a3, a4, (Tree *)nullptr);
    ASSERT_EQ(e->op, CALLI);
    Tree *fn = e->kids[0];
    ASSERT_EQ(generic(fn->op), RIGHT);
    Tree *args = fn->kids[0];
    // Arguments with calls are evaluated first, in source order.
    ASSERT_EQ(generic(args->op), RIGHT);
    Tree *chain = args->kids[0];
    ASSERT_EQ(generic(chain->op), RIGHT);
    EXPECT_EQ(chain->type, voidtype);
    // Only a2 and a4 contain calls, so only they are chained. The ARG trees below hold the very
    // same nodes: the calls are finished before the arguments are set up, and the ARGs use their
    // results.
    EXPECT_EQ(chain->kids[0], a2);
    EXPECT_EQ(chain->kids[1], a4);
    std::vector<Tree *> list = arguments_of(e);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]->kids[0], a4);
    EXPECT_EQ(list[1]->kids[0], a3);
    EXPECT_EQ(list[2]->kids[0], a2);
    EXPECT_EQ(list[3]->kids[0], a1);
    EXPECT_EQ(list[3]->op, ARGI);
}

TEST_F(ExprTest, FindingCallsInSharedTreesTakesLinearTime) {
    Symbol *x = make_symbol("sx", inttype, GLOBAL, AUTO);
    Tree *p = symbol_tree(x);
    // Each level holds the one below four times, as post-increments do.
    for (int i = 0; i < 60; i++)
        p = new_tree(RIGHT, inttype, new_tree(RIGHT, inttype, p, new_tree(ADDI, inttype, p, p)), p);
    // Without a record of the nodes already seen, the walk would follow 4^60 paths, about 10^36,
    // through some 180 nodes. The limit of two seconds is generous for a linear walk and out of
    // reach for the other.
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(contains_call(p));
    Symbol *f = make_symbol("sf", function_type(inttype, nullptr, 1), GLOBAL, EXTERN);
    // The only call lies at the very bottom, below 60 levels.
    Tree *q = named_call_tree(f, nullptr, (Tree *)nullptr);
    for (int i = 0; i < 60; i++)
        q = new_tree(RIGHT, inttype, new_tree(RIGHT, inttype, int_tree(i), new_tree(ADDI, inttype, q, q)), q);
    EXPECT_TRUE(contains_call(q));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));

    Tree *mul = new_tree(MULI, inttype, p, int_tree(3));
    EXPECT_FALSE(contains_call(mul));
    // On such a target integer multiplication, division and remainder count as calls, but floating
    // ones do not. The same tree has just given false, so nothing remembered from one walk may
    // decide the next.
    IR->mulops_calls = 1;
    EXPECT_TRUE(contains_call(mul));
    EXPECT_TRUE(contains_call(new_tree(MODU, unsignedtype, int_tree(1), int_tree(2))));
    EXPECT_FALSE(contains_call(new_tree(MULF, doubletype, int_tree(1), int_tree(2))));
    EXPECT_FALSE(contains_call(nullptr));
}

TEST_F(ExprTest, NullChecksSaveThePointer) {
    Symbol *yy = make_symbol("_YYnull", function_type(voidptrtype, nullptr, 1), GLOBAL, EXTERN);
    Symbol *p = make_symbol("np", pointer_type(inttype), GLOBAL, AUTO);
    Tree *e = symbol_tree(p);
    EXPECT_EQ(null_check_tree(e), e);  // no "-n"
    null_check_function = yy;
    Tree *c = null_check_tree(e);
    ASSERT_EQ(generic(c->op), RIGHT);
    EXPECT_EQ(c->type, e->type);
    // The pointer is saved in a register temporary and tested. The OR reaches the call on its
    // right only when the test on its left fails, that is for a null pointer, and the result is
    // then read from the temporary, so the pointer expression runs once.
    EXPECT_EQ(generic(c->kids[0]->op), OR);
    EXPECT_EQ(c->kids[0]->kids[1]->op, CALLV);
    EXPECT_EQ(c->kids[1]->op, INDIRP);
    EXPECT_TRUE(c->kids[1]->kids[0]->u.sym->temporary);
    EXPECT_EQ(c->kids[1]->kids[0]->u.sym->sclass, REGISTER);
    // _YYnull gets the file name and the line.
    EXPECT_EQ(arguments_of(c->kids[0]->kids[1]).size(), 2u);

    // While a constant is required no check is added, since a call could not be part of it. The
    // counter has to go down again before the next check, or that one would pass for the wrong
    // reason.
    constant_required++;
    EXPECT_EQ(null_check_tree(e), e);
    constant_required--;
    Symbol *i = make_symbol("ni", inttype, GLOBAL, AUTO);
    Tree *ie = symbol_tree(i);
    EXPECT_EQ(null_check_tree(ie), ie);
    // A checking function redeclared as an object checks nothing.
    null_check_function = make_symbol("_YYnull", inttype, GLOBAL, AUTO);
    EXPECT_EQ(null_check_tree(e), e);
}

TEST_F(ExprTest, NamedCheckFunctionsTakeSixArguments) {
    Symbol *chk = make_symbol("chk", function_type(voidptrtype, nullptr, 1), GLOBAL, EXTERN);
    Type *sty = make_struct("K1");
    Symbol *p = make_symbol("kp", pointer_type(sty), GLOBAL, AUTO);
    // A checking function with a name other than _YYnull takes the other form: the pointer goes
    // through the call, and what the call returns is used in its place, with the pointer's own
    // type.
    null_check_function = chk;
    Tree *c = null_check_tree(symbol_tree(p));
    EXPECT_EQ(c->type, pointer_type(sty));
    ASSERT_EQ(c->op, CALLP);
    std::vector<Tree *> args = arguments_of(c);
    ASSERT_EQ(args.size(), 6u);
    // Outermost first: line, file, alignment, size, offset, pointer.
    EXPECT_EQ(args[2]->kids[0]->u.value.ival, 4);
    // Alignment 4 and size 20 describe the structure pointed to. The offset is 0, as the pointer
    // itself is checked here and no member.
    EXPECT_EQ(args[3]->kids[0]->u.value.ival, 20);
    EXPECT_EQ(args[4]->kids[0]->u.value.ival, 0);
    EXPECT_EQ(args[5]->kids[0]->op, INDIRP);

    // With a pointer check, member offsets above 0 go through it as well.
    pointer_check_function = chk;
    Tree *b = field_tree(symbol_tree(p), intern_c_string("b"));
    EXPECT_EQ(b->type->op, ARRAY);
    // The call replaces the ADDP of an unchecked member: it receives the pointer and the offset 4
    // separately and returns the address.
    EXPECT_EQ(b->op, CALLP);
    args = arguments_of(b);
    ASSERT_EQ(args.size(), 6u);
    EXPECT_EQ(args[4]->kids[0]->u.value.ival, 4);
    Tree *a = field_tree(symbol_tree(p), intern_c_string("a"));
    // Member a lies at offset 0, so its address is the pointer as it was read and no call is
    // added.
    EXPECT_EQ(a->kids[0]->op, INDIRP);
}

}  // namespace
