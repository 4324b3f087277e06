// Operator semantics: the usual arithmetic conversions, assignment types,
// the shapes of conversions and pointer arithmetic, bit-field stores and the
// conditional operator.  Types come from the null target: 4-byte int and
// pointers, 8-byte long.
#include "ansic.h"
#include "fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every case compares diagnostics() with exact text. Reading it also empties it: in
// TypeErrorsGiveIntTrees each read holds just the messages since the read before. The reads
// therefore have to follow the calls they check, and an empty string at the end of a case shows
// that nothing was reported since the last read.
class Semantics : public fixture::Diagnosing {};

// The symbol is built directly and entered in no table here, so lookup by name plays no part. Each
// call makes a new symbol even for a repeated name, which keeps two reads of "x" apart.
Symbol *global(const char *name, Type *ty) {
    Symbol *p = arena_new<Symbol>(ARENA_PERM);
    p->name = intern_c_string(name);
    p->scope = GLOBAL;
    p->sclass = AUTO;
    p->type = ty;
    return p;
}

// A read of a global of type ty, as the expression parser makes it.
Tree *var(Type *ty, const char *name = "x") {
    // The address keeps the full type, qualifiers included, while the read below takes the
    // unqualified one. A const object therefore shows its constness only on the address, which is
    // where AssignmentsToConstObjects needs it.
    Tree *a = new_tree(ADDRGP, pointer_type(ty), nullptr, nullptr);
    a->u.sym = global(name, ty);
    Type *u = unqual(ty);
    // The mask keeps the low ten bits of the operator with its type suffix and clears whatever
    // lies above them.
    return new_tree((INDIR + type_suffix_code(u)) & 0x3ff, u, a, nullptr);
}

Tree *icon(int n) { return constant_tree(inttype, n); }

// A read of a structure struct S { int a; }.
Tree *struct_value() {
    // The type is made on the first call and kept, so all reads returned here share one record for
    // struct S. Only its size and alignment are filled in; no member is entered, so nothing may
    // select one from it.
    static Type *s;
    if (s == nullptr) {
        s = new_tagged_type(STRUCT, intern_c_string("S"));
        s->size = s->align = 4;
    }
    Tree *a = new_tree(ADDRGP, pointer_type(s), nullptr, nullptr);
    a->u.sym = global("s", s);
    return new_tree(INDIRB, s, a, nullptr);
}

// The table holds addresses of the type variables and the loop reads through them. Types are
// compared as pointers, so a result has to be the very record of the basic type, not an equal
// copy.
TEST_F(Semantics, UsualArithmeticConversions) {
    struct {
        Type **a, **b, **want;
    } rows[] = {
        {&chartype, &chartype, &inttype},
        {&unsignedchartype, &shorttype, &inttype},
        {&unsignedshorttype, &inttype, &inttype},
        {&inttype, &unsignedtype, &unsignedtype},
        {&longtype, &unsignedtype, &longtype},  // long is wider here
        {&unsignedtype, &longtype, &longtype},
        {&longtype, &inttype, &longtype},
        {&unsignedlongtype, &longtype, &unsignedlongtype},
        {&longlongtype, &unsignedlongtype, &longlongtype},  // long long comes first
        {&unsignedlonglongtype, &longlongtype, &unsignedlonglongtype},
        {&floattype, &longtype, &floattype},
        {&floattype, &doubletype, &doubletype},
        {&doubletype, &longdoubletype, &longdoubletype},
    };
    for (auto &row : rows) {
        // Each pair is tried both ways round, because the result must not depend on which operand
        // comes first.
        EXPECT_EQ(arithmetic_result_type(*row.a, *row.b), *row.want);
        EXPECT_EQ(arithmetic_result_type(*row.b, *row.a), *row.want);
    }
    // Qualified types are not the basic records.
    EXPECT_EQ(arithmetic_result_type(qualify_type(CONST, doubletype), inttype), inttype);
    // widened_type looks at one operand alone and keeps its signedness: unsigned short becomes
    // unsigned here, although the table above gives int for unsigned short with int. Pointers
    // become the unsigned integer of pointer size, and types as wide as long stay as they are.
    EXPECT_EQ(widened_type(chartype), inttype);
    EXPECT_EQ(widened_type(unsignedshorttype), unsignedtype);
    EXPECT_EQ(widened_type(pointer_type(chartype)), unsignedptrtype);
    EXPECT_EQ(widened_type(longtype), longtype);
}

// A null result means that the assignment is not allowed. assignment_type only answers the
// question and reports nothing, which the empty diagnostics at the end confirm; a message is left
// to its callers. Between pointers, the target's pointee must have every qualifier of the
// source's, so int * to const int * passes and the reverse does not.
TEST_F(Semantics, AssignmentTypes) {
    // The expectations compare type pointers, which works because pointer_type and qualify_type
    // give the same record again for the same argument.
    Type *ip = pointer_type(inttype), *cp = pointer_type(chartype);
    Type *cip = pointer_type(qualify_type(CONST, inttype));
    Type *vip = pointer_type(qualify_type(VOLATILE, inttype));
    Type *vp = voidptrtype;
    Type *cvp = pointer_type(qualify_type(CONST, voidtype));
    struct {
        Type *to;
        Tree *from;
        Type *want;
    } rows[] = {
        {inttype, var(doubletype), inttype},
        {doubletype, var(chartype), doubletype},
        {ip, var(ip), ip},
        {ip, var(cp), nullptr},
        {ip, icon(0), ip},
        {ip, icon(1), nullptr},
        {ip, var(inttype), nullptr},
        {cip, var(ip), cip},
        {ip, var(cip), nullptr},
        {ip, var(vip), nullptr},
        {vp, var(ip), vp},
        {ip, var(vp), ip},
        {vp, var(cip), nullptr},
        {cvp, var(cip), cvp},
        {qualify_type(CONST, ip), var(ip), ip},  // the target is unqualified
        {voidtype, var(inttype), nullptr},
        {inttype, var(ip), nullptr},
    };
    for (auto &row : rows)
        EXPECT_EQ(assignment_type(row.to, row.from), row.want)
            << "to " << row.to->op << " from " << row.from->type->op;
    EXPECT_EQ(diagnostics(), "");
}

// A zero value is not enough, the type counts too: an integer constant or a void * constant
// qualifies, while a null char * and 0.0 do not. A variable is refused whatever it may hold at run
// time.
TEST_F(Semantics, NullPointerConstants) {
    EXPECT_TRUE(is_null_pointer_constant(icon(0)));
    EXPECT_TRUE(is_null_pointer_constant(constant_tree(unsignedlongtype, 0u)));
    EXPECT_TRUE(is_null_pointer_constant(constant_tree(voidptrtype, (void *)nullptr)));
    EXPECT_FALSE(is_null_pointer_constant(icon(1)));
    EXPECT_FALSE(is_null_pointer_constant(var(inttype)));
    EXPECT_FALSE(is_null_pointer_constant(constant_tree(charptrtype, (void *)nullptr)));
    EXPECT_FALSE(is_null_pointer_constant(constant_tree(doubletype, 0.0)));
}

// Qualifiers on the pointee are ignored here, unlike in assignment_type. Pointers to void and to
// functions are refused even though assignments or equality may accept them, so callers have to
// handle those on their own.
TEST_F(Semantics, CompatiblePointers) {
    Type *ip = pointer_type(inttype);
    EXPECT_TRUE(compatible_pointers(ip, pointer_type(inttype)));
    EXPECT_TRUE(compatible_pointers(ip, pointer_type(qualify_type(CONST, inttype))));
    EXPECT_FALSE(compatible_pointers(ip, voidptrtype));
    EXPECT_FALSE(compatible_pointers(ip, inttype));
    EXPECT_FALSE(compatible_pointers(funcptrtype, funcptrtype));
    // Arrays of different sizes are not compatible with unsized_ok 0.
    EXPECT_FALSE(compatible_pointers(pointer_type(array_type(inttype, 3, 0)),
                                     pointer_type(array_type(inttype, 4, 0))));
}

TEST_F(Semantics, PointerPlusIntegerScalesTheOffsetFirst) {
    Type *ip = pointer_type(inttype);
    Tree *p = var(ip, "p"), *i = var(inttype, "i");
    // Both operand orders have to end in the same shape, with the scaled integer on the left and
    // the pointer on the right.
    for (Tree *t : {add_tree(ADD, p, i), add_tree(ADD, i, p)}) {
        ASSERT_EQ(t->op, ADDP);
        EXPECT_EQ(t->type, ip);
        EXPECT_EQ(t->kids[1], p);
        ASSERT_EQ(t->kids[0]->op, LSHI);  // i * 4
        EXPECT_EQ(t->kids[0]->kids[0], i);
        // An int has 4 bytes and 4 is 2 to the power 2, so the multiplication becomes a shift by
        // 2.
        EXPECT_EQ(t->kids[0]->kids[1]->u.value.ival, 2);
    }
    // A constant offset is folded to 4 and moved right by the folder.
    Tree *t = add_tree(ADD, p, icon(1));
    ASSERT_EQ(t->op, ADDP);
    EXPECT_EQ(t->kids[0], p);
    EXPECT_EQ(t->kids[1]->op, CNSTI);
    EXPECT_EQ(t->kids[1]->u.value.ival, 4);
    // An unsigned offset stays unsigned.
    t = add_tree(ADD, p, var(unsignedtype));
    EXPECT_EQ(t->kids[0]->type, unsignedptrtype);
    // p - 1 subtracts with the pointer operator.
    t = subtract_tree(SUB, p, icon(1));
    ASSERT_EQ(t->op, ADDP);  // p + -4 after folding
    EXPECT_EQ(t->kids[1]->u.value.ival, -4);
    // With a variable index there is no constant to negate, so the subtraction stays a SUBP
    // instead of turning into an addition as above.
    t = subtract_tree(SUB, p, i);
    EXPECT_EQ(t->op, SUBP);
    EXPECT_EQ(diagnostics(), "");
}

TEST_F(Semantics, PointerDifferenceIsALongQuotient) {
    Type *ip = pointer_type(inttype);
    Tree *t = subtract_tree(SUB, var(ip, "p"), var(ip, "q"));
    // The addresses are subtracted as unsigned numbers, the difference is converted to a signed
    // one, and only then is it divided by the element size. Pointers 12 bytes apart thus give 12 /
    // 4 = 3.
    ASSERT_EQ(t->op, DIVI);
    EXPECT_EQ(t->type, longtype);
    EXPECT_EQ(t->kids[1]->u.value.ival, 4);
    ASSERT_EQ(t->kids[0]->op, CVUI);
    EXPECT_EQ(t->kids[0]->kids[0]->op, SUBU);
    // For char pointers the division by 1 folds away.
    t = subtract_tree(SUB, var(charptrtype, "p"), var(charptrtype, "q"));
    EXPECT_EQ(t->op, CVUI);
    EXPECT_EQ(diagnostics(), "");
}

TEST_F(Semantics, ArithmeticOnVoidPointersHasNoSize) {
    // The error is counted, yet an ADDP tree still comes back, so that a caller can go on building
    // the expression around it.
    Tree *t = add_tree(ADD, var(voidptrtype), icon(1));
    EXPECT_EQ(t->op, ADDP);
    EXPECT_EQ(diagnostics(), "0: unknown size for type `void'\n");
    EXPECT_EQ(errcnt, 1);
}

TEST_F(Semantics, TypeErrorsGiveIntTrees) {
    Type *s = array_type(inttype, 2, 0);
    // An array read as a block is put together by hand, so that it reaches the operator without
    // decaying to a pointer. The address is borrowed from another read; the check and its message
    // look at the operand's type.
    Tree *blk = new_tree(INDIRB, s, var(pointer_type(s))->kids[0], nullptr);
    Tree *t = multiply_tree(MUL, blk, var(inttype));
    EXPECT_EQ(t->type, inttype);
    EXPECT_EQ(diagnostics(),
              "0: operands of * have illegal types `array 2 of int' and `int'\n");
    // After the error the tree is still built, at int. The double operand is not converted first,
    // so the operator alone shows the type that was chosen.
    t = shift_tree(LSH, var(doubletype), var(inttype));
    EXPECT_EQ(t->op, LSHI);
    EXPECT_EQ(diagnostics(), "0: operands of << have illegal types `double' and `int'\n");
    // Ordering refuses int * against void *, but the tree is built all the same with the unsigned
    // operator, the one used to compare addresses.
    t = relational_tree(LT, var(pointer_type(inttype)), var(voidptrtype));
    EXPECT_EQ(t->op, LTU);
    EXPECT_EQ(diagnostics(),
              "0: operands of < have illegal types `pointer to int' and `pointer to void'\n");
    // Equality accepts a void * on one side where ordering does not. This call must add no
    // message: the read of diagnostics below covers it too and expects only the two texts from
    // operand_type_error.
    t = equality_tree(EQ, var(pointer_type(inttype)), var(voidptrtype));
    EXPECT_EQ(t->op, EQU);
    operand_type_error(NOT, var(doubletype), nullptr);
    operand_type_error(COND + I, var(doubletype), var(inttype));
    EXPECT_EQ(diagnostics(), "0: operand of unary ! has illegal type `double'\n"
                             "0: operands of ?: have illegal types `double' and `int'\n");
}

TEST_F(Semantics, UnsignedToFloatingGoesThroughTheHalves) {
    // A signed conversion cannot take values above 2147483647. The tree therefore converts a half
    // that fits, doubles it and adds the converted low bit, which BANDU picks out.
    Tree *t = cast_tree(var(unsignedtype), doubletype);
    // Long double is wider than double here, so the sum is narrowed.
    ASSERT_EQ(t->op, CVFF);
    EXPECT_EQ(t->type, doubletype);
    Tree *sum = t->kids[0];
    ASSERT_EQ(sum->op, ADDF);
    EXPECT_EQ(sum->type, longdoubletype);
    ASSERT_EQ(sum->kids[0]->op, MULF);
    EXPECT_EQ(sum->kids[0]->kids[0]->u.value.dval, 2.0);
    EXPECT_EQ(sum->kids[1]->op, CVIF);
    EXPECT_EQ(sum->kids[1]->kids[0]->op, CVUI);
    EXPECT_EQ(sum->kids[1]->kids[0]->kids[0]->op, BANDU);
    // A constant folds through the same form.
    t = cast_tree(constant_tree(unsignedtype, 4294967295u), doubletype);
    ASSERT_EQ(t->op, CNSTF);
    // The largest value exercises both parts: 2.0 * 2147483647 + 1 is 4294967295.
    EXPECT_EQ(t->u.value.dval, 4294967295.0);
    EXPECT_EQ(diagnostics(), "");
}

TEST_F(Semantics, FloatingToUnsignedGoesThroughTheConditional) {
    Tree *t = cast_tree(var(doubletype), unsignedtype);
    ASSERT_EQ(t->op, COND);
    EXPECT_EQ(t->type, unsignedtype);
    // The test compares with 2147483648.0, the first value that a signed 4-byte int cannot hold,
    // and so decides which arm converts. The arms leave their result in a temporary, hence the
    // symbol on the COND.
    EXPECT_EQ(t->kids[0]->op, GEF);
    EXPECT_EQ(t->kids[0]->kids[1]->u.value.dval, 2147483648.0);
    EXPECT_NE(t->u.sym, nullptr);
    explicit_cast = 1;
    // 3e9 lies above the limit and 7.9 below it, so the two constants take different arms. Both
    // fold away completely, and 7.9 loses its fraction.
    t = cast_tree(constant_tree(doubletype, 3e9), unsignedtype);
    ASSERT_EQ(t->op, CNSTU);
    EXPECT_EQ(t->u.value.uval, 3000000000u);
    t = cast_tree(constant_tree(doubletype, 7.9), unsignedtype);
    ASSERT_EQ(t->op, CNSTU);
    EXPECT_EQ(t->u.value.uval, 7u);
    EXPECT_EQ(diagnostics(), "");
}

TEST_F(Semantics, ConversionsThroughInt) {
    // char to double goes through int; the result has the asked-for type.
    Tree *t = cast_tree(var(chartype), qualify_type(CONST, doubletype));
    EXPECT_EQ(t->type, qualify_type(CONST, doubletype));
    ASSERT_EQ(t->op, CVIF);
    EXPECT_EQ(t->kids[0]->op, CVII);
    EXPECT_EQ(t->kids[0]->type, inttype);
    // int to pointer goes through the unsigned pointer-sized integer.
    t = cast_tree(var(inttype), charptrtype);
    ASSERT_EQ(t->op, CVUP);
    EXPECT_EQ(t->kids[0]->op, CVIU);
    // A pointer to a narrower integer warns.
    t = cast_tree(var(charptrtype), shorttype);
    // A short has 2 bytes and a pointer 4, so bits are lost and the warning is due. The outermost
    // step is the one between signed integers of different size.
    EXPECT_EQ(t->op, CVII);
    EXPECT_EQ(diagnostics(),
              "0: warning: conversion from `pointer to char' to `short' is undefined\n");
    // Function pointers and object pointers convert with a warning.
    t = cast_tree(var(funcptrtype), charptrtype);
    EXPECT_EQ(t->type, charptrtype);
    EXPECT_EQ(diagnostics(), "0: warning: conversion from `pointer to void function' to "
                             "`pointer to char' is compiler dependent\n");
    // Same unqualified types only change the type.
    Tree *x = var(inttype);
    t = cast_tree(x, qualify_type(CONST, inttype));
    EXPECT_EQ(t->op, x->op);
    EXPECT_EQ(t->kids[0], x->kids[0]);
    // When the type is already the requested one, the node itself comes back and no copy is made.
    EXPECT_EQ(cast_tree(x, inttype), x);
}

TEST_F(Semantics, ConstantsAndCopies) {
    // The value is cut to the type's size when the constant is made: 511 has nine bits set and an
    // unsigned char keeps eight, which is 255. The -1 below becomes 65535 in the same way.
    Tree *c = constant_tree(unsignedchartype, 511u);
    EXPECT_EQ(c->op, CNSTU);
    EXPECT_EQ(c->u.value.uval, 255u);
    // An array type decays first, so the constant is a pointer to the element type.
    c = integer_constant_tree(12, array_type(inttype, 3, 0));
    EXPECT_EQ(c->op, CNSTP);
    EXPECT_EQ(c->type, pointer_type(inttype));
    c = integer_constant_tree(-1, unsignedshorttype);
    EXPECT_EQ(c->u.value.uval, 65535u);
    Tree *x = var(inttype);
    x->node = (Node *)x;  // any mark
    Tree *r = retype_tree(x, unsignedtype);
    // Retyping gives a copy, with operator, operands and mark carried over, so that other users of
    // x keep its type. The last check of the case depends on this: x must still be an int there to
    // be returned as it is.
    EXPECT_NE(r, x);
    EXPECT_EQ(r->op, x->op);
    EXPECT_EQ(r->kids[0], x->kids[0]);
    EXPECT_EQ(r->node, x->node);
    EXPECT_EQ(r->type, unsignedtype);
    EXPECT_EQ(retype_tree(x, inttype), x);
}

TEST_F(Semantics, BitFieldStoresNarrowTheValue) {
    Field f = {};
    f.name = intern_c_string("f");
    f.type = inttype;
    f.bit_width = 3;
    f.bit_pos = 1;
    // The lambda captures f by reference and builds a new FIELD tree at each call. Changes to
    // f.type and f.bit_width below thus take effect for the next call, and have to be made before
    // it.
    auto field = [&] {
        Tree *p = new_tree(FIELD, f.type, var(unsignedtype), nullptr);
        p->u.field = &f;
        return p;
    };
    // A signed constant is sign-extended from the width.
    Tree *t = assignment_tree(ASGN, field(), icon(5));
    ASSERT_EQ(t->op, ASGNI);
    EXPECT_EQ(t->kids[1]->op, CNSTI);
    // 5 is 101 in three bits. The top bit counts as the sign, so the stored field reads back as
    // -3, and the value of the assignment has to agree with that.
    EXPECT_EQ(t->kids[1]->u.value.ival, -3);
    // A signed value is shifted left and back by 29.
    t = assignment_tree(ASGN, field(), var(inttype));
    ASSERT_EQ(t->kids[1]->op, RSHI);
    // The count is the unit's 32 bits less the width of 3. The left shift brings the field's sign
    // bit to the top, and the arithmetic right shift copies it down.
    EXPECT_EQ(t->kids[1]->kids[1]->u.value.ival, 29);
    ASSERT_EQ(t->kids[1]->kids[0]->op, LSHI);
    EXPECT_EQ(t->kids[1]->kids[0]->kids[1]->u.value.ival, 29);
    // An unsigned field masks.
    f.type = unsignedtype;
    t = assignment_tree(ASGN, field(), var(unsignedtype));
    ASSERT_EQ(t->op, ASGNU);
    ASSERT_EQ(t->kids[1]->op, BANDU);
    // Three bits give the mask 2^3 - 1 = 7. The constant 9 in the next store folds to 9 & 7 = 1.
    EXPECT_EQ(t->kids[1]->kids[1]->u.value.uval, 7u);
    t = assignment_tree(ASGN, field(), icon(9));
    ASSERT_EQ(t->kids[1]->op, CNSTU);
    EXPECT_EQ(t->kids[1]->u.value.uval, 1u);
    // A full-width field stores the value as it is.
    f.bit_width = 32;
    Tree *v = var(unsignedtype);
    t = assignment_tree(ASGN, field(), v);
    // With a width of 32 there is nothing to cut off, so the value must be the same node, with no
    // mask or shifts around it.
    EXPECT_EQ(t->kids[1], v);
}

TEST_F(Semantics, BitFieldStoreOfAStructureStandsInAsInt) {
    // The error is reported and the value takes int, so that the store's
    // later conversion to the unit stays defined.
    Field f = {};
    f.name = intern_c_string("f");
    f.type = unsignedtype;
    f.bit_width = 3;
    f.bit_pos = 1;
    Tree *p = new_tree(FIELD, f.type, var(unsignedtype), nullptr);
    p->u.field = &f;
    Tree *t = assignment_tree(ASGN, p, struct_value());
    EXPECT_EQ(t->kids[1]->type, inttype);
    // Only the type of the value is replaced. The operator is still the block read of the
    // structure, since no conversion from a structure exists.
    EXPECT_EQ(t->kids[1]->op, INDIRB);
    EXPECT_EQ(diagnostics(),
              "0: operands of = have illegal types `unsigned int' and `struct S'\n");
}

TEST_F(Semantics, AssignmentsToConstObjects) {
    Type *ci = qualify_type(CONST, inttype);
    Tree *x = var(ci, "k");
    // The assigned node itself has type int; the const is found on the type its address points to.
    // The address is that of a named symbol, so the message can quote the name.
    assignment_tree(ASGN, x, icon(1));
    EXPECT_EQ(diagnostics(), "0: assignment to const identifier `k'\n");
    Tree *p = var(pointer_type(ci), "p");
    // Here the address is the value of p and belongs to no named object, so the message speaks of
    // a location. The store is built despite the error.
    Tree *target = new_tree(INDIRI, inttype, p, nullptr);
    Tree *t = assignment_tree(ASGN, target, icon(1));
    EXPECT_EQ(t->op, ASGNI);
    EXPECT_EQ(t->kids[0], p);
    EXPECT_EQ(diagnostics(), "0: assignment to const location\n");
}

TEST_F(Semantics, CompoundAssignmentSharesTheTarget) {
    Tree *x = var(inttype);
    // The first argument is a token, not a tree operator; the tables in
    // BuilderTablesFollowTheTokens turn it into a builder and an operator. The store and the
    // addition refer to x's own nodes rather than to copies, so the target's address appears as
    // one shared subtree.
    Tree *t = compound_assignment_tree('+', x, icon(2));
    ASSERT_EQ(t->op, ASGNI);
    EXPECT_EQ(t->kids[0], x->kids[0]);
    ASSERT_EQ(t->kids[1]->op, ADDI);
    EXPECT_EQ(t->kids[1]->kids[0], x);
    t = compound_assignment_tree(INCREMENT, x, icon(1));
    EXPECT_EQ(t->kids[1]->op, ADDI);
    t = compound_assignment_tree(SHIFT_LEFT, x, icon(3));
    EXPECT_EQ(t->kids[1]->op, LSHI);
}

TEST_F(Semantics, ConditionalWithAConstantTestPicksAnArm) {
    Tree *a = var(inttype, "a"), *b = var(doubletype, "b");
    // A constant test leaves no COND, yet the chosen arm is still converted to the common type of
    // both. With int and double arms, a becomes a double through CVIF, while b already has that
    // type and comes back untouched.
    Tree *t = conditional_tree(icon(1), a, b);
    ASSERT_EQ(t->op, CVIF);
    EXPECT_EQ(t->kids[0], a);
    t = conditional_tree(constant_tree(doubletype, 0.0), a, b);
    EXPECT_EQ(t, b);
    EXPECT_EQ(diagnostics(), "");
}

TEST_F(Semantics, ConditionalAssignsATemporary) {
    Tree *a = var(inttype, "a"), *b = var(inttype, "b");
    Tree *t = conditional_tree(var(inttype, "c"), a, b);
    ASSERT_EQ(t->op, COND);
    EXPECT_EQ(t->type, inttype);
    Symbol *tmp = t->u.sym;
    ASSERT_NE(tmp, nullptr);
    EXPECT_TRUE(tmp->generated);
    // The second operand pairs the two arms, each a store into the same temporary, and the value
    // of the whole is read from that temporary. Both arms are already int, so a and b appear
    // unconverted.
    Tree *arms = t->kids[1];
    ASSERT_EQ(arms->op, RIGHT);
    ASSERT_EQ(arms->kids[0]->op, ASGNI);
    EXPECT_EQ(arms->kids[0]->kids[1], a);
    EXPECT_EQ(arms->kids[1]->kids[1], b);
    // A plain int is not a truth value, so the test c has become c != 0.
    EXPECT_EQ(t->kids[0]->op, NEI);
    // Pointers to const and to volatile give a pointer to both.
    Type *cip = pointer_type(qualify_type(CONST, inttype));
    Type *vip = pointer_type(qualify_type(VOLATILE, inttype));
    t = conditional_tree(var(inttype, "c"), var(cip), var(vip));
    EXPECT_EQ(t->type, pointer_type(qualify_type(CONST, qualify_type(VOLATILE, inttype))));
    // A void conditional has no temporary.
    Tree *v = new_tree(CALLV, voidtype, var(funcptrtype)->kids[0], nullptr);
    t = conditional_tree(var(inttype, "c"), v, v);
    EXPECT_EQ(t->type, voidtype);
    EXPECT_EQ(t->u.sym, nullptr);
    EXPECT_EQ(diagnostics(), "");
}

// Both tables are indexed by token and are read together: the first gives the function that builds
// a binary tree, the second the operator passed to it. ++ and -- share the builders of + and -.
// The unary ~ has an operator but no binary builder, and an identifier has neither.
TEST_F(Semantics, BuilderTablesFollowTheTokens) {
    EXPECT_EQ(operator_builders['+'], add_tree);
    EXPECT_EQ(operator_builders[INCREMENT], add_tree);
    EXPECT_EQ(operator_builders[DECREMENT], subtract_tree);
    EXPECT_EQ(operator_builders['%'], integer_operator_tree);
    EXPECT_EQ(operator_builders[AND_AND], logical_tree);
    EXPECT_EQ(operator_builders[GREATER_EQUAL], relational_tree);
    EXPECT_EQ(operator_builders[NOT_EQUAL], equality_tree);
    EXPECT_EQ(operator_builders[SHIFT_RIGHT], shift_tree);
    EXPECT_EQ(operator_builders['='], assignment_tree);
    EXPECT_EQ(operator_builders['~'], nullptr);
    EXPECT_EQ(operator_builders[IDENTIFIER], nullptr);
    EXPECT_EQ(token_operator[DECREMENT], SUB);
    EXPECT_EQ(token_operator[ASM], CVC);
    EXPECT_EQ(token_operator['~'], BCOM);
    EXPECT_EQ(token_operator[OR_OR], OR);
    EXPECT_EQ(token_operator[IDENTIFIER], 0);
}

}  // namespace
