// Symbol tables: scopes and lookup, the newest-symbol chains and their walks,
// constants and their names, labels, generated symbols and temporaries.
#include "ansic.h"
#include "fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using fixture::program_name;
using fixture::use_null_types;

// Symbol tables match names by pointer, so a name has to pass through here before it is installed
// or looked up; a plain literal with the same letters would not be found.
const char *id(const char *s) {
    return intern_c_string(s);
}

// Counts the target calls that the symbol constructors make, by putting
// counting operations into the null record for the life of a test.
struct TargetCalls {
    // The hooks are lambdas without captures, since they must convert to plain function pointers,
    // so they can't reach an instance and the lists have to be static. The constructor empties
    // them, which means two live instances would share and reset one another's records.
    static inline std::vector<Symbol *> named, locals;
    void (*saved_namesymbol)(Symbol *);
    void (*saved_local)(Symbol *);
    TargetCalls() {
        // This comes before the hooks are saved, so that the pointers kept and replaced below
        // belong to the record the test will run with.
        use_null_types();
        named.clear();
        locals.clear();
        saved_namesymbol = IR->namesymbol;
        saved_local = IR->local;
        IR->namesymbol = [](Symbol *p) { named.push_back(p); };
        IR->local = [](Symbol *p) { locals.push_back(p); };
    }
    ~TargetCalls() {
        // The record outlives the test. Left in place, the counting hooks would go on adding
        // symbols to the lists during later tests.
        IR->namesymbol = saved_namesymbol;
        IR->local = saved_local;
    }
};

// Sets the signed member, which the tests use for longtype as well as for inttype.
Value int_value(int n) {
    Value v = {};
    v.ival = n;
    return v;
}

// Sets the unsigned member, used for unsignedtype and also for unsignedchartype, as in the row
// that expects "255".
Value unsigned_value(unsigned n) {
    Value v = {};
    v.uval = n;
    return v;
}

// Constants of floattype are built from this too: the value travels as a double whatever the width
// of the type.
Value double_value(double d) {
    Value v = {};
    v.dval = d;
    return v;
}

// Serves array and function types as well as pointers. Most addresses passed in are made-up
// numbers that are compared or printed but not followed.
Value pointer_value(void *p) {
    Value v = {};
    v.pval = p;
    return v;
}

}  // namespace

// ------------------------------------------------------- scopes and lookup

TEST(Scopes, StartAtGlobal) {
    // The level and the current table are shared by the whole process, so this holds only while
    // other tests close every scope they open.
    EXPECT_EQ(level, GLOBAL);
    EXPECT_EQ(identifiers_table, globals_table);
    EXPECT_EQ(globals_table->level, GLOBAL);
    EXPECT_EQ(externals_table->level, GLOBAL);
    EXPECT_EQ(types_table->level, GLOBAL);
    EXPECT_EQ(constants_table->level, CONSTANTS);
    EXPECT_GE(label_counter, 1);
}

// Entering a scope only raises the level; the table for it comes into being with the first symbol
// installed there, which is why install_symbol takes the address of identifiers_table. Leaving the
// scope puts the outer table back.
TEST(Scopes, InnerTablesAreMadeAndDropped) {
    use_null_types();
    const char *x = id("scope_x");
    enter_scope();
    // An assertion rather than an expectation, because the checks that follow are written for the
    // PARAM level and mean nothing at another one.
    ASSERT_EQ(level, PARAM);
    Symbol *param = install_symbol(x, &identifiers_table, level, ARENA_FUNC);
    Table *param_table = identifiers_table;
    EXPECT_NE(param_table, globals_table);
    EXPECT_EQ(param_table->level, PARAM);
    EXPECT_EQ(param_table->outer, globals_table);
    EXPECT_EQ(param->scope, PARAM);
    EXPECT_EQ(param->name, x);
    enter_scope();
    ASSERT_EQ(level, LOCAL);
    // The PARAM table is the innermost; installing at LOCAL nests a new one.
    Symbol *local = install_symbol(x, &identifiers_table, level, ARENA_FUNC);
    EXPECT_EQ(identifiers_table->level, LOCAL);
    EXPECT_EQ(identifiers_table->outer, param_table);
    EXPECT_EQ(lookup_symbol(x, identifiers_table), local);
    // A second symbol at the same level goes into the same table.
    Table *local_table = identifiers_table;
    install_symbol(id("scope_y"), &identifiers_table, level, ARENA_FUNC);
    EXPECT_EQ(identifiers_table, local_table);
    exit_scope();
    EXPECT_EQ(identifiers_table, param_table);
    EXPECT_EQ(lookup_symbol(x, identifiers_table), param);
    // The name was declared in the LOCAL table alone, so it disappears with that table, while
    // scope_x falls back to the parameter.
    EXPECT_EQ(lookup_symbol(id("scope_y"), identifiers_table), nullptr);
    exit_scope();
    EXPECT_EQ(identifiers_table, globals_table);
    EXPECT_EQ(lookup_symbol(x, identifiers_table), nullptr);
    EXPECT_EQ(level, GLOBAL);
}

// Lookups from deep inside nested blocks find the innermost declaration, a
// name of an outer block, and one of file scope; each closing block uncovers
// what it hid.
TEST(Scopes, DeepBlocksFindInnermostDeclarations) {
    use_null_types();
    const char *shared = id("deep_shared"), *outer_only = id("deep_outer");
    const char *file_only = id("deep_file"), *missing = id("deep_missing");
    // These two stay in the file-scope table after the test ends, so their names must not be
    // reused by a test that expects them to be absent.
    Symbol *file = install_symbol(file_only, &globals_table, GLOBAL, ARENA_PERM);
    Symbol *file_shared = install_symbol(shared, &globals_table, GLOBAL, ARENA_PERM);
    constexpr int depth = 50;
    Symbol *declared[depth + 1] = {};
    enter_scope();
    Symbol *outer = install_symbol(outer_only, &identifiers_table, level, ARENA_FUNC);
    for (int i = 1; i <= depth; i++) {
        enter_scope();
        // Blocks 3, 6 and so on up to 48 get no table of their own. There identifiers_table still
        // belongs to an outer block, and exit_scope must leave it alone instead of dropping one
        // table per level.
        if (i % 3 != 0)  // some blocks declare nothing
            declared[i] = install_symbol(shared, &identifiers_table, level, ARENA_FUNC);
    }
    // Works out the expected answer independently of the tables: from block i it goes outward to
    // the nearest block that declared the name, with file_shared standing for "not found yet". At
    // i = 48 nothing was declared, so declared[47] is expected; at i = 3 it is declared[2].
    for (int i = depth; i >= 1; i--) {
        Symbol *innermost = file_shared;
        for (int j = i; j >= 1 && innermost == file_shared; j--)
            if (declared[j] != nullptr)
                innermost = declared[j];
        EXPECT_EQ(lookup_symbol(shared, identifiers_table), innermost) << "depth " << i;
        EXPECT_EQ(lookup_symbol(outer_only, identifiers_table), outer);
        EXPECT_EQ(lookup_symbol(file_only, identifiers_table), file);
        EXPECT_EQ(lookup_symbol(missing, identifiers_table), nullptr);
        exit_scope();
    }
    // What remains open is the first scope, which declares deep_outer but not the shared name, so
    // the lookup now reaches file scope.
    EXPECT_EQ(lookup_symbol(shared, identifiers_table), file_shared);
    exit_scope();
    EXPECT_EQ(identifiers_table, globals_table);
    EXPECT_EQ(lookup_symbol(outer_only, identifiers_table), nullptr);
    EXPECT_EQ(lookup_symbol(shared, identifiers_table), file_shared);
}

TEST(Scopes, InnerNamesHideOuterOnes) {
    use_null_types();
    Table *outer = alloc_symbol_table(ARENA_PERM);
    // A table made directly has its level set by hand, because install_symbol compares the
    // requested level with it to choose between using the table and nesting a new one.
    outer->level = GLOBAL;
    const char *n = id("hidden");
    Symbol *a = install_symbol(n, &outer, GLOBAL, ARENA_PERM);
    // Installing at a deeper level overwrites the pointer it is given. Working on a copy keeps the
    // outer table at hand for the checks below.
    Table *tp = outer;
    // Levels may be skipped: the new table takes LOCAL + 2 directly, with no tables made for the
    // levels between.
    Symbol *b = install_symbol(n, &tp, LOCAL + 2, ARENA_FUNC);
    EXPECT_NE(tp, outer);
    EXPECT_EQ(tp->level, LOCAL + 2);
    EXPECT_EQ(lookup_symbol(n, tp), b);
    EXPECT_EQ(lookup_symbol(n, outer), a);
    // Names compare by identity: a text that is not the interned copy is
    // another name.
    char copy[] = "hidden";
    EXPECT_EQ(lookup_symbol(copy, tp), nullptr);
}

TEST(Scopes, NewestSymbolChainsRunThroughOuterTables) {
    use_null_types();
    Table *outer = alloc_symbol_table(ARENA_PERM);
    outer->level = GLOBAL;
    Symbol *g1 = install_symbol(id("chain_g1"), &outer, GLOBAL, ARENA_PERM);
    Symbol *g2 = install_symbol(id("chain_g2"), &outer, GLOBAL, ARENA_PERM);
    EXPECT_EQ(table_last_symbol(outer), g2);
    EXPECT_EQ(g2->prevsym, g1);
    EXPECT_EQ(g1->prevsym, nullptr);
    Table *inner = outer;
    Symbol *l1 = install_symbol(id("chain_l1"), &inner, LOCAL, ARENA_FUNC);
    EXPECT_EQ(table_last_symbol(inner), l1);
    // The first symbol of a nested table links to the newest symbol of the table outside it, so
    // following prevsym from l1 gives g2 and then g1 across the table boundary.
    EXPECT_EQ(l1->prevsym, g2);
    EXPECT_EQ(table_last_symbol(outer), g2);
    // Level 0 installs into the given table whatever its level.
    Table *t0 = inner;
    Symbol *z = install_symbol(id("chain_zero"), &t0, 0, ARENA_FUNC);
    EXPECT_EQ(t0, inner);
    // The symbol records the level that was asked for, so its scope is 0 even though it sits in a
    // table at LOCAL.
    EXPECT_EQ(z->scope, 0);
}

// A table can be extended or nested inward but can't take a symbol from further out. The death
// test runs the call in a child process and needs "level" to appear in its error output.
TEST(ScopesDeathTest, InstallBelowTheTableLevelIsAnInternalFailure) {
    Table *tp = alloc_symbol_table(ARENA_PERM);
    tp->level = LOCAL;
    EXPECT_DEATH(install_symbol(id("too_low"), &tp, PARAM, ARENA_PERM), "level");
}

namespace {

// Collects what a walk reports; its address goes through the walk as the untyped datum, and visit
// casts it back.
struct Visit {
    std::vector<std::string> names;
    std::vector<unsigned> lines;
};

// Takes the line from token_pos and not from the symbol, which shows that the walk makes the
// symbol's own position current before the call.
void visit(Symbol *p, void *datum) {
    Visit *v = (Visit *)datum;
    v->names.push_back(p->name);
    v->lines.push_back(token_pos.line);
}

}  // namespace

TEST(Scopes, ForEachSymbolAtLevel) {
    use_null_types();
    Table *outer = alloc_symbol_table(ARENA_PERM);
    outer->level = GLOBAL;
    const char *names[] = {"walk_a", "walk_b", "walk_c"};
    for (int i = 0; i < 3; i++)
        install_symbol(id(names[i]), &outer, GLOBAL, ARENA_PERM)->src.line = 10u + (unsigned)i;
    Table *inner = outer;
    install_symbol(id("walk_local"), &inner, LOCAL, ARENA_FUNC)->src.line = 20;
    token_pos = {nullptr, 0, 99};
    Visit v;
    // From the inner table, the walk moves out to the GLOBAL one and visits
    // its symbols newest first, each with its own position current.
    for_each_symbol_at_level(inner, GLOBAL, visit, &v);
    EXPECT_EQ(v.names, (std::vector<std::string>{"walk_c", "walk_b", "walk_a"}));
    EXPECT_EQ(v.lines, (std::vector<unsigned>{12, 11, 10}));
    EXPECT_EQ(token_pos.line, 99u);
    Visit local;
    for_each_symbol_at_level(inner, LOCAL, visit, &local);
    EXPECT_EQ(local.names, (std::vector<std::string>{"walk_local"}));
    // Levels without a table of their own visit nothing.
    Visit none;
    for_each_symbol_at_level(inner, PARAM, visit, &none);
    for_each_symbol_at_level(inner, LOCAL + 1, visit, &none);
    for_each_symbol_at_level(outer, CONSTANTS, visit, &none);
    EXPECT_TRUE(none.names.empty());
    // The position is global state, so the made-up line is cleared before another test can see it.
    token_pos = {};
}

TEST(Scopes, MoveSymbolBetweenTables) {
    use_null_types();
    Table *from = alloc_symbol_table(ARENA_PERM), *to = alloc_symbol_table(ARENA_PERM);
    from->level = to->level = GLOBAL;
    Symbol *a = install_symbol(id("move_a"), &from, GLOBAL, ARENA_PERM);
    Symbol *b = install_symbol(id("move_b"), &from, GLOBAL, ARENA_PERM);
    Symbol *c = install_symbol(id("move_c"), &from, GLOBAL, ARENA_PERM);
    Symbol *t1 = install_symbol(id("move_t1"), &to, GLOBAL, ARENA_PERM);
    // Takes a symbol from the middle of the chain. The source goes from c, b, a to c, a, and the
    // target from t1 to b, t1: the gap is closed on one side and the symbol becomes the newest on
    // the other.
    EXPECT_EQ(move_symbol(id("move_b"), from, to), b);
    EXPECT_EQ(lookup_symbol(id("move_b"), from), nullptr);
    EXPECT_EQ(lookup_symbol(id("move_b"), to), b);
    EXPECT_EQ(table_last_symbol(to), b);
    EXPECT_EQ(b->prevsym, t1);
    EXPECT_EQ(c->prevsym, a);
    EXPECT_EQ(lookup_symbol(id("move_a"), from), a);
    // The newest symbol moves too.
    EXPECT_EQ(move_symbol(id("move_c"), from, to), c);
    // With its newest symbol gone, the source table must step back to a; otherwise later installs
    // would chain onto a symbol that now lives elsewhere.
    EXPECT_EQ(table_last_symbol(from), a);
    EXPECT_EQ(c->prevsym, b);
}

TEST(ScopesDeathTest, MovingAnAbsentSymbolIsAnInternalFailure) {
    Table *from = alloc_symbol_table(ARENA_PERM), *to = alloc_symbol_table(ARENA_PERM);
    // The empty pattern accepts any message, so what is tested is that the call ends the process.
    EXPECT_DEATH(move_symbol(id("never_there"), from, to), "");
}

TEST(Scopes, TooManyIdentifiersInABlockAtStrictLevelTwo) {
    use_null_types();
    // Declares n distinct names, "100000" upward, in one scope and returns what closing it prints.
    // Capture starts after the installs, so the text can come only from exit_scope. The error
    // count must not change, because this is a warning.
    auto block = [](int n) {
        enter_scope();
        for (int i = 0; i < n; i++)
            install_symbol(intern_decimal(100000 + i), &identifiers_table, level, ARENA_FUNC);
        testing::internal::CaptureStderr();
        int before = errcnt;
        exit_scope();
        EXPECT_EQ(errcnt, before);
        return testing::internal::GetCapturedStderr();
    };
    strict_level = 2;
    // The limit itself is allowed: 127 names are silent, and the warning concerns more than that.
    EXPECT_EQ(block(127), "");
    std::string err = block(200);
    EXPECT_NE(err.find("warning: more than 127 identifiers declared in a block\n"),
              std::string::npos)
        << err;
    // The first and last match coincide, so the warning came once for the block and not once for
    // each of the 73 names beyond the limit.
    EXPECT_EQ(err.find("warning"), err.rfind("warning")) << err;
    strict_level = 1;
    EXPECT_EQ(block(200), "");
    // The strictness level is global, and a value left above 0 could add warnings to the output of
    // later tests.
    strict_level = 0;
}

TEST(Scopes, FindTypedefSearchesInnermostFirst) {
    use_null_types();
    Type *ty = pointer_type(pointer_type(shorttype));
    EXPECT_EQ(find_typedef_for_type(ty), nullptr);
    enter_scope();
    Symbol *outer = install_symbol(id("td_outer"), &identifiers_table, level, ARENA_FUNC);
    outer->sclass = TYPEDEF;
    outer->type = ty;
    // Has the type that is looked up below but is a variable, so a search that matched types
    // without checking for TYPEDEF would wrongly return it.
    Symbol *var = install_symbol(id("td_var"), &identifiers_table, level, ARENA_FUNC);
    var->sclass = AUTO;
    var->type = pointer_type(shorttype);
    enter_scope();
    EXPECT_EQ(find_typedef_for_type(ty), outer);
    EXPECT_EQ(find_typedef_for_type(pointer_type(shorttype)), nullptr);
    Symbol *inner = install_symbol(id("td_inner"), &identifiers_table, level, ARENA_FUNC);
    inner->sclass = TYPEDEF;
    inner->type = ty;
    EXPECT_EQ(find_typedef_for_type(ty), inner);
    exit_scope();
    EXPECT_EQ(find_typedef_for_type(ty), outer);
    exit_scope();
    EXPECT_EQ(find_typedef_for_type(ty), nullptr);
}

// Within a block the typedefs are found in the order of 256 buckets keyed by
// the low 8 bits of the name's address, and newest first within a bucket.
// The names here are texts at chosen addresses, not interned strings.
TEST(Scopes, FindTypedefWalksABlockInTheOrderOf256Buckets) {
    use_null_types();
    // With the array aligned to 256, the offset of a name gives the low 8 bits of its address:
    // offset 5 falls in bucket 5, and so does offset 261.
    alignas(256) static char names[1024];
    Type *ty1 = pointer_type(pointer_type(unsignedshorttype));
    Type *ty2 = pointer_type(pointer_type(pointer_type(unsignedshorttype)));
    enter_scope();
    enter_scope();
    auto typedef_at = [&](int offset, Type *ty) {
        Symbol *p = install_symbol(names + offset, &identifiers_table, level, ARENA_FUNC);
        p->sclass = TYPEDEF;
        p->type = ty;
        return p;
    };
    // Offsets 1, 33 and 200 fall in buckets 1, 33 and 200, so the oldest typedef is met first.
    // With 32 buckets, 33 would share bucket 1 and win by being newer, which is how the test would
    // notice another table size.
    Symbol *at1 = typedef_at(1, ty1);
    typedef_at(33, ty1);   // a later bucket, though newer
    typedef_at(200, ty1);  // a later bucket
    EXPECT_EQ(find_typedef_for_type(ty1), at1);
    // A second type keeps this case apart from the three typedefs still in the block. Offsets 5
    // and 261 share bucket 5, so the newer wins; 549 falls in bucket 37 and comes later, although
    // it is the newest of all.
    typedef_at(5, ty2);
    Symbol *at261 = typedef_at(256 + 5, ty2);  // the same bucket, newer
    typedef_at(512 + 37, ty2);
    EXPECT_EQ(find_typedef_for_type(ty2), at261);
    exit_scope();
    exit_scope();
}

// ------------------------------------------------------------- constants

TEST(Constants, SharedByTypeAndValue) {
    TargetCalls calls;
    Symbol *five = find_or_make_constant(inttype, int_value(5));
    EXPECT_EQ(find_or_make_constant(inttype, int_value(5)), five);
    EXPECT_EQ(int_constant_symbol(5), five);
    // Qualifiers don't count towards a constant's identity: the const int request returns the
    // plain int symbol, whose type is still inttype.
    EXPECT_EQ(find_or_make_constant(qualify_type(CONST, inttype), int_value(5)), five);
    EXPECT_STREQ(five->name, "5");
    EXPECT_EQ(five->scope, CONSTANTS);
    EXPECT_EQ(five->sclass, STATIC);
    EXPECT_EQ(five->type, inttype);
    EXPECT_EQ(five->defined, 1u);
    EXPECT_EQ(five->u.c.value.ival, 5);
    EXPECT_NE(find_or_make_constant(unsignedtype, unsigned_value(5)), five);
    // The number is the same, but int and long are not compatible types, so they can't share a
    // symbol.
    EXPECT_NE(find_or_make_constant(longtype, int_value(5)), five);
    EXPECT_NE(int_constant_symbol(6), five);
    // Same value bits, 256 apart: the same bucket, different constants.
    EXPECT_NE(int_constant_symbol(5 + 256), five);
}

TEST(Constants, SharedWhateverTheValueBytesTheTypeDoesNotUse) {
    TargetCalls calls;
    use_null_types();
    Symbol *seven = find_or_make_constant(inttype, int_value(7));
    Value v;
    // A lookup that hashed or compared the whole Value would see the filler and make a second 7.
    // Only the member that the type selects may be read.
    memset((void *)&v, 0xa5, sizeof v);  // an int leaves the other bytes undefined
    v.ival = 7;
    EXPECT_EQ(find_or_make_constant(inttype, v), seven);
    Symbol *half = find_or_make_constant(doubletype, double_value(0.5));
    EXPECT_EQ(find_or_make_constant(doubletype, double_value(0.5)), half);
    EXPECT_NE(find_or_make_constant(doubletype, double_value(1.5)), half);
    // Static storage gives the constant an address that stays valid for as long as its symbol may
    // exist.
    static int cell;
    Value p = {};
    p.pval = &cell;
    Symbol *addr = find_or_make_constant(pointer_type(inttype), p);
    EXPECT_EQ(find_or_make_constant(pointer_type(inttype), p), addr);
}

// Constants of compatible types are one constant, the first one made;
// constants of types that are not compatible are distinct, however many
// share the value.
TEST(Constants, OneConstantPerValueAndCompatibleType) {
    TargetCalls calls;
    Type *pointers[50];
    Symbol *nulls[50];
    // Every pass makes a separate structure type, so the pointer types are incompatible while
    // their null values are identical. That leaves the type alone to tell the 50 constants apart.
    for (int i = 0; i < 50; i++) {
        Type *tag = new_tagged_type(STRUCT, "");
        pointers[i] = pointer_type(tag);
        nulls[i] = find_or_make_constant(pointers[i], pointer_value(nullptr));
        for (int j = 0; j < i; j++)
            EXPECT_NE(nulls[i], nulls[j]);
    }
    // Looks them up again once all exist, so that each must be found among 49 others with the same
    // value.
    for (int i = 0; i < 50; i++)
        EXPECT_EQ(find_or_make_constant(pointers[i], pointer_value(nullptr)), nulls[i]);
    // int (*)[] and int (*)[10]: compatible, so the constant made first.
    Type *unsized = pointer_type(array_type(inttype, 0, 0));
    // Each pair below uses an address of its own, 0x5150, 0x5160 or 0x5170, so that one pair can't
    // pick up a constant made for another.
    Type *sized = pointer_type(array_type(inttype, 10, 0));
    Symbol *a = find_or_make_constant(unsized, pointer_value((void *)0x5150));
    EXPECT_EQ(find_or_make_constant(sized, pointer_value((void *)0x5150)), a);
    // The shared symbol keeps the type it was first made with. A caller asking for the sized array
    // type therefore gets back a symbol of the unsized one, and must not assume that the types are
    // identical.
    EXPECT_EQ(a->type, unsized);
    // int (*)() and int (*)(int): compatible as well.
    Type *oldstyle = pointer_type(function_type(inttype, nullptr, 1));
    // The parameter list ends with a null pointer, so a single int parameter needs two slots.
    Type **proto = (Type **)arena_allocate_array(2, sizeof(Type *), ARENA_PERM);
    proto[0] = inttype;
    proto[1] = nullptr;
    Type *prototyped = pointer_type(function_type(inttype, proto, 0));
    Symbol *f = find_or_make_constant(prototyped, pointer_value((void *)0x5160));
    EXPECT_EQ(find_or_make_constant(oldstyle, pointer_value((void *)0x5160)), f);
    // char * and const char *: not compatible.
    Type *cp = pointer_type(chartype), *ccp = pointer_type(qualify_type(CONST, chartype));
    EXPECT_NE(find_or_make_constant(cp, pointer_value((void *)0x5170)),
              find_or_make_constant(ccp, pointer_value((void *)0x5170)));
}

// Whatever int_constant_symbol keeps for small values has to be tied to the current inttype; a
// symbol remembered by number alone would come back with the wrong type after the switch.
TEST(Constants, SmallIntConstantsFollowTheIntType) {
    TargetCalls calls;
    Symbol *four = int_constant_symbol(4);
    EXPECT_EQ(find_or_make_constant(inttype, int_value(4)), four);
    Type *saved = inttype;
    inttype = make_type(INT, nullptr, 4, 4, nullptr);  // another int record
    Symbol *other = int_constant_symbol(4);
    EXPECT_NE(other, four);
    EXPECT_EQ(other->type, inttype);
    // Restored before the last check, which needs the original type, and also because inttype is
    // shared with the other tests.
    inttype = saved;
    EXPECT_EQ(int_constant_symbol(4), four);
}

TEST(Constants, Names) {
    use_null_types();
    // Unsigned values print in decimal up to 32767 and in hexadecimal from 32768, so 40000 becomes
    // 0x9c40. The smallest int is written as a subtraction because 2147483648 doesn't fit an int
    // literal.
    struct {
        Type *ty;
        Value v;
        const char *name;
    } rows[] = {
        {inttype, int_value(-7), "-7"},
        {inttype, int_value(-2147483647 - 1), "-2147483648"},
        {unsignedtype, unsigned_value(40000), "0x9c40"},
        {unsignedtype, unsigned_value(32767), "32767"},
        {unsignedtype, unsigned_value(32768), "0x8000"},
        {unsignedtype, unsigned_value(0xffffffffu), "0xffffffff"},
        {unsignedchartype, unsigned_value(255), "255"},
        {doubletype, double_value(1.5), "1.5"},
        {floattype, double_value(1e20), "1e+20"},
        {doubletype, double_value(-0.0), "-0"},
        {pointer_type(inttype), pointer_value(nullptr), "0"},
        {pointer_type(inttype), pointer_value((void *)0x1234), "0x1234"},
        {array_type(inttype, 2, 0), pointer_value((void *)0xabc0), "0xabc0"},
    };
    for (const auto &r : rows) {
        EXPECT_STREQ(constant_to_text(r.ty, r.v), r.name);
        // Compares pointers, not letters: the text returned must be the interned copy, as names
        // are matched by identity.
        EXPECT_EQ(constant_to_text(r.ty, r.v), intern_c_string(r.name));
        EXPECT_STREQ(find_or_make_constant(r.ty, r.v)->name, r.name);
    }
    EXPECT_STREQ(constant_to_text(qualify_type(CONST, unsignedtype), unsigned_value(40000)),
                 "0x9c40");
    // A character array's name is its text itself.
    const char *text = id("hello");
    // The length 6 is five letters and the terminator. The value already points to interned text,
    // so the same pointer must come back for all three character types.
    for (Type *elem : {chartype, signedchartype, unsignedchartype})
        EXPECT_EQ(constant_to_text(array_type(elem, 6, 0), pointer_value((void *)text)), text);
}

TEST(Constants, FloatingZerosAndPrecision) {
    use_null_types();
    Symbol *zero = find_or_make_constant(doubletype, double_value(0.0));
    Symbol *negzero = find_or_make_constant(doubletype, double_value(-0.0));
    // 0.0 and -0.0 are equal under ==, so a lookup relying on that operator would merge them and
    // lose the sign.
    EXPECT_NE(zero, negzero);
    EXPECT_EQ(find_or_make_constant(doubletype, double_value(0.0)), zero);
    EXPECT_EQ(find_or_make_constant(doubletype, double_value(-0.0)), negzero);
    // Checks the stored value through its sign bit, since an ordinary comparison with -0.0 would
    // also pass for positive zero.
    EXPECT_TRUE(std::signbit(negzero->u.c.value.dval));
    // float and double are not compatible, so their constants are apart.
    Symbol *d = find_or_make_constant(doubletype, double_value(1.5));
    Symbol *f = find_or_make_constant(floattype, double_value(1.5));
    EXPECT_NE(d, f);
    EXPECT_EQ(find_or_make_constant(floattype, double_value(1.5)), f);
    EXPECT_EQ(f->type, floattype);
}

TEST(Constants, MemoryConstantsAreNotNamedWhenMade) {
    TargetCalls calls;
    // These values are not used by the other constant tests here. One that had already been made
    // would be found instead, and namesymbol would not be called for it.
    Symbol *i = find_or_make_constant(inttype, int_value(424242));
    Symbol *d = find_or_make_constant(doubletype, double_value(424242.5));
    Symbol *l = find_or_make_constant(longtype, int_value(424242));
    Symbol *p = find_or_make_constant(voidptrtype, pointer_value((void *)0x4242));
    Symbol *a = find_or_make_constant(array_type(inttype, 3, 0), pointer_value((void *)0x4244));
    Symbol *fn = find_or_make_constant(function_type(inttype, nullptr, 1),
                                       pointer_value((void *)0x4248));
    // The target hears of the int and the pointer, in the order they were made. The double, long,
    // array and function constants are marked defined but are not announced.
    EXPECT_EQ(TargetCalls::named, (std::vector<Symbol *>{i, p}));
    EXPECT_TRUE(d->defined && l->defined && a->defined && fn->defined);
    // Found again, a constant is not named again.
    find_or_make_constant(inttype, int_value(424242));
    EXPECT_EQ(TargetCalls::named.size(), 2u);
}

TEST(Constants, StringConstants) {
    TargetCalls calls;
    const char *text = id("a string constant");
    Symbol *s = string_constant_symbol(text);
    EXPECT_EQ(string_constant_symbol(text), s);
    EXPECT_EQ(s->name, text);
    // The 17 characters and the terminator make 18 elements.
    EXPECT_EQ(s->type, array_type(chartype, 18, 0));
    EXPECT_EQ(s->u.c.value.pval, (void *)text);
    // A string constant comes with a second symbol, a generated static of the same array type at
    // file scope, reached through u.c.loc. Asking for the same text again must return this one and
    // not create another.
    Symbol *loc = s->u.c.loc;
    ASSERT_NE(loc, nullptr);
    EXPECT_EQ(loc->sclass, STATIC);
    EXPECT_EQ(loc->scope, GLOBAL);
    EXPECT_EQ(loc->type, s->type);
    EXPECT_EQ(loc->generated, 1u);
    EXPECT_EQ(string_constant_symbol(text)->u.c.loc, loc);
    // The array type has no symbol, so only the static is named.
    EXPECT_EQ(TargetCalls::named, (std::vector<Symbol *>{loc}));
    EXPECT_NE(string_constant_symbol(id("another")), s);
}

// ------------------------------------------------- labels and generated names

TEST(Labels, FoundByNumber) {
    TargetCalls calls;
    // Labels live in a table of their own, which has to exist before find_or_make_label is called.
    labels_table = new_symbol_table(nullptr, LABELS);
    Symbol *l7 = find_or_make_label(7);
    EXPECT_EQ(find_or_make_label(7), l7);
    EXPECT_STREQ(l7->name, "7");
    EXPECT_EQ(l7->scope, LABELS);
    EXPECT_EQ(l7->generated, 1u);
    EXPECT_EQ(l7->u.l.label, 7);
    // 263 has the same low 8 bits as 7, so the lookup has to compare the number itself and not
    // just a bucket chosen from it.
    Symbol *l263 = find_or_make_label(7 + 256);
    EXPECT_NE(l263, l7);
    EXPECT_EQ(find_or_make_label(7), l7);
    // Finding label 7 again installs nothing, so 263 remains the newest symbol.
    EXPECT_EQ(table_last_symbol(labels_table), l263);
    EXPECT_EQ(TargetCalls::named, (std::vector<Symbol *>{l7, l263}));
    labels_table = nullptr;
}

TEST(Labels, GeneratedNamesShareOneCounter) {
    TargetCalls calls;
    // A reservation returns the first number of its run and moves the counter past it. If first is
    // 10, the run is 10 to 12, reserving none returns 13 without using it, g is named 13, the next
    // reservation takes 14 and local is named 15.
    int first = reserve_label_numbers(3);
    EXPECT_EQ(label_counter, first + 3);
    EXPECT_EQ(reserve_label_numbers(0), first + 3);
    Symbol *g = new_generated_symbol(STATIC, inttype, GLOBAL);
    EXPECT_EQ(g->name, intern_decimal(first + 3));
    EXPECT_EQ(g->scope, GLOBAL);
    EXPECT_EQ(g->sclass, STATIC);
    EXPECT_EQ(g->type, inttype);
    EXPECT_EQ(g->generated, 1u);
    EXPECT_EQ(g->temporary, 0u);
    EXPECT_EQ(g->defined, 0u);
    EXPECT_EQ(reserve_label_numbers(1), first + 4);
    Symbol *local = new_generated_symbol(AUTO, inttype, LOCAL);
    EXPECT_EQ(local->name, intern_decimal(first + 5));
    EXPECT_EQ(local->scope, LOCAL);
    // Only file-scope generated symbols are named when made.
    EXPECT_EQ(TargetCalls::named, (std::vector<Symbol *>{g}));
    // A generated symbol is not entered in the file-scope table; code that needs it must hold on
    // to the pointer.
    EXPECT_EQ(lookup_symbol(g->name, globals_table), nullptr);
}

TEST(Temporaries, NumberedPerFunction) {
    TargetCalls calls;
    // Plays one function: the first scope is for parameters and the second for the body. The names
    // are copied into strings, so they can be compared by text after the scopes have closed.
    auto function_body = []() {
        enter_scope();
        enter_scope();  // LOCAL: the counter restarts
        std::vector<std::string> names;
        for (int i = 0; i < 3; i++) {
            Symbol *t = new_temporary(REGISTER, inttype);
            names.push_back(t->name);
            EXPECT_EQ(t->scope, LOCAL);
            EXPECT_EQ(t->sclass, REGISTER);
            EXPECT_EQ(t->temporary, 1u);
            EXPECT_EQ(t->generated, 1u);
        }
        enter_scope();
        // In a nested block a temporary takes the level of that block, not the level of the
        // function body.
        EXPECT_EQ(new_temporary(AUTO, inttype)->scope, LOCAL + 1);
        exit_scope();
        exit_scope();
        exit_scope();
        return names;
    };
    EXPECT_EQ(function_body(), (std::vector<std::string>{"1", "2", "3"}));
    // The same names a second time show that numbering restarts with each body instead of running
    // on to 4.
    EXPECT_EQ(function_body(), (std::vector<std::string>{"1", "2", "3"}));
    // Outside a function body a temporary still belongs to LOCAL.
    EXPECT_EQ(new_temporary(AUTO, inttype)->scope, LOCAL);
    EXPECT_TRUE(TargetCalls::named.empty());
}

TEST(Temporaries, LocalOfSuffixAndSize) {
    TargetCalls calls;
    Symbol *t = new_temporary_local(REGISTER, I, 4);
    EXPECT_EQ(t->type, inttype);
    EXPECT_EQ(t->defined, 1u);
    EXPECT_EQ(t->temporary, 1u);
    // Here the operator carries the size too, 8 shifted left by 10 and added to F, whereas the
    // call above passes a bare I. Both must lead to the right type.
    Symbol *d = new_temporary_local(AUTO, F + (8 << 10), 8);
    EXPECT_EQ(d->type, doubletype);
    // Both temporaries are handed to the target's local hook, in the order they were made.
    EXPECT_EQ(TargetCalls::locals, (std::vector<Symbol *>{t, d}));
}

TEST(NamedSymbols, ExternAreInstalledOthersAreNot) {
    TargetCalls calls;
    Type *fty = make_function_type(voidtype, voidptrtype, nullptr);
    // A local array is not the interned copy, so the checks on the name and the lookup pass only
    // if make_named_symbol interns what it is given.
    char name[] = "_named_extern";
    Symbol *e = make_named_symbol(EXTERN, name, fty);
    EXPECT_EQ(e->name, id("_named_extern"));
    EXPECT_EQ(lookup_symbol(id("_named_extern"), globals_table), e);
    EXPECT_EQ(e->scope, GLOBAL);
    EXPECT_EQ(e->sclass, EXTERN);
    EXPECT_EQ(e->type, fty);
    EXPECT_EQ(e->defined, 1u);
    Symbol *s = make_named_symbol(STATIC, "_named_static", inttype);
    // A static is left out of the table, and the returned pointer is the way to reach it, yet the
    // target is told of it just like the extern.
    EXPECT_EQ(lookup_symbol(id("_named_static"), globals_table), nullptr);
    EXPECT_EQ(s->scope, GLOBAL);
    EXPECT_EQ(s->sclass, STATIC);
    EXPECT_EQ(s->defined, 1u);
    EXPECT_EQ(TargetCalls::named, (std::vector<Symbol *>{e, s}));
}

TEST(Uses, RecordedPositionsAreCopies) {
    use_null_types();
    Symbol *p = arena_new<Symbol>(ARENA_PERM);
    SourcePos pos = {id("u.c"), 4, 10};
    record_symbol_use(p, &pos);
    pos.line = 11;
    record_symbol_use(p, &pos);
    // Changed after both calls. Had the symbol kept the address of pos, both entries would now
    // read 99 instead of 10 and 11.
    pos.line = 99;
    void **uses = list_to_vector(&p->use_list, ARENA_PERM);
    ASSERT_NE(uses[0], nullptr);
    ASSERT_NE(uses[1], nullptr);
    // The vector ends with a null pointer, which is how a reader finds its end.
    EXPECT_EQ(uses[2], nullptr);
    EXPECT_EQ(((SourcePos *)uses[0])->line, 10u);
    EXPECT_EQ(((SourcePos *)uses[1])->line, 11u);
    EXPECT_EQ(((SourcePos *)uses[1])->column, 4u);
}

TEST(Uses, LociPairPositionsWithNewestSymbols) {
    use_null_types();
    Table *tp = alloc_symbol_table(ARENA_PERM);
    tp->level = GLOBAL;
    Symbol *a = install_symbol(id("locus_a"), &tp, GLOBAL, ARENA_PERM);
    SourcePos p1 = {nullptr, 0, 1}, p2 = {nullptr, 0, 2};
    // The table's newest symbol is noted together with the position, so the order matters: a is
    // the newest at p1, and b has been added by p2.
    record_locus(tp, &p1);
    Symbol *b = install_symbol(id("locus_b"), &tp, GLOBAL, ARENA_PERM);
    record_locus(tp, &p2);
    void **positions = list_to_vector(&locus_positions, ARENA_PERM);
    void **symbols = list_to_vector(&locus_symbols, ARENA_PERM);
    // Unlike symbol uses, loci store the caller's pointer itself, so a position must live as long
    // as the list is read. The two lists run in parallel: the same index gives a position and its
    // symbol.
    EXPECT_EQ(positions[0], &p1);
    EXPECT_EQ(positions[1], &p2);
    EXPECT_EQ(positions[2], nullptr);
    EXPECT_EQ(symbols[0], a);
    EXPECT_EQ(symbols[1], b);
    EXPECT_EQ(symbols[2], nullptr);
}
