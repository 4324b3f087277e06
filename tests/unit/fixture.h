// What the unit tests share: the null record with the basic types made as
// "ansic" without options makes them, the resets of the front end's global
// flags between tests, a capture of what is written to standard output, a
// fixture that captures the diagnostics, and the stand-in target records
// that tests fill with operations of their own.
#pragma once

#include "ansic.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace fixture {

inline char program_name[] = "ansic";

// Selects the null record and makes the basic types for it.
inline void start_null_types() {
    IR = &nullIR;
    char *argv[] = {program_name, nullptr};
    initialize_types(1, argv);
}

// The same, once: later calls leave the types (and IR) as they are.
inline void use_null_types() {
    if (voidtype == nullptr)
        start_null_types();
}

// The flags that one expression leaves behind, the error count, the
// warning options a test sets, the position that diagnostics print and
// the scopes a test left open.
inline void reset_front_end() {
    constant_required = 0;
    explicit_cast = 0;
    errcnt = 0;
    strict_level = 0;
    no_warnings = 0;
    token_pos = {};
    current_file = first_file = nullptr;
    while (level > GLOBAL)
        exit_scope();
}

// Readies a child process that compiles a unit of its own: the tests run
// before it in this process may have left an error count and flags, names
// in the global and external tables, and statics pending for constants,
// which its end of unit would otherwise import or define.
inline void start_fresh_unit() {
    reset_front_end();
    for_each_symbol_at_level(
        constants_table, CONSTANTS, [](Symbol *p, void *) { p->u.c.loc = nullptr; }, nullptr);
    Table *dropped = alloc_symbol_table(ARENA_PERM);
    dropped->level = GLOBAL;
    for (Table *t : {globals_table, externals_table}) {
        std::vector<const char *> names;
        for_each_symbol_at_level(
            t, GLOBAL,
            [](Symbol *p, void *v) { static_cast<std::vector<const char *> *>(v)->push_back(p->name); },
            &names);
        for (const char *name : names)
            move_symbol(name, t, dropped);
    }
}

// What emit() writes to standard output, through the output buffer.
template <class F>
std::string written(F emit) {
    testing::internal::CaptureStdout();
    emit();
    output_flush();
    fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

// A basic type made by hand, with only an operator, a size and an
// alignment: enough for the code that checks nodes against type sizes.
inline Type *bare_type(int op, int size) {
    Type *t = arena_new<Type>(ARENA_PERM);
    t->op = op;
    t->size = size;
    t->align = size;
    return t;
}

// The basic types of a target with 4-byte int, long and pointers, 8-byte
// long long and double, and a short of the given size, all bare.
inline void use_bare_types(int shortsize) {
    chartype = bare_type(INT, 1);
    shorttype = bare_type(INT, shortsize);
    inttype = bare_type(INT, 4);
    longtype = bare_type(INT, 4);
    longlongtype = bare_type(INT, 8);
    signedptrtype = bare_type(INT, 4);
    unsignedptrtype = bare_type(UNSIGNED, 4);
    floattype = bare_type(FLOAT, 4);
    doubletype = bare_type(FLOAT, 8);
    longdoubletype = bare_type(FLOAT, 8);
    voidptrtype = bare_type(POINTER, 4);
    funcptrtype = bare_type(POINTER, 4);
}

// Keeps the basic types that use_bare_types replaces and puts them back
// when it goes, so that the tests run after it in the same process see
// the types they made.
class SavedBasicTypes {
    static constexpr Type **kept[] = {
        &chartype,        &shorttype, &inttype,   &longtype,       &longlongtype, &signedptrtype,
        &unsignedptrtype, &floattype, &doubletype, &longdoubletype, &voidptrtype,  &funcptrtype};
    Type *saved[std::size(kept)];

public:
    SavedBasicTypes() {
        for (size_t i = 0; i < std::size(kept); i++)
            saved[i] = *kept[i];
    }
    ~SavedBasicTypes() {
        for (size_t i = 0; i < std::size(kept); i++)
            *kept[i] = saved[i];
    }
};

// A test of the front end on the null record whose standard error is
// captured; diagnostics() is what was written since the test began or
// since the last call.  Messages begin with the line number of the
// current token, 0 here.
class Diagnosing : public testing::Test {
protected:
    static void SetUpTestSuite() { start_null_types(); }
    void SetUp() override {
        reset_front_end();
        testing::internal::CaptureStderr();
    }
    void TearDown() override {
        testing::internal::GetCapturedStderr();
        reset_front_end();
        arena_free_all(ARENA_STMT);
    }
    std::string diagnostics() {
        std::string s = testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
        return s;
    }
};

// A stand-in record with i386's metrics (4-byte int, long and pointer,
// 8-byte doubles aligned to 4, structures aligned to 1), little endian,
// arguments evaluated right to left, no DAGs and no operations at all;
// a test changes what it needs and sets the operations it watches.
inline Target fake_record() {
    Target t{};
    t.charmetric = {1, 1, 0};
    t.shortmetric = {2, 2, 0};
    t.intmetric = {4, 4, 0};
    t.longmetric = {4, 4, 0};
    t.longlongmetric = {4, 4, 0};
    t.floatmetric = {4, 4, 1};
    t.doublemetric = {8, 4, 1};
    t.longdoublemetric = {8, 4, 1};
    t.ptrmetric = {4, 4, 0};
    t.structmetric = {0, 1, 0};
    t.little_endian = 1;
    t.mulops_calls = 0;
    t.wants_callb = 0;
    t.wants_argb = 0;
    t.left_to_right = 0;
    t.wants_dag = 0;
    t.unsigned_char = 0;
    return t;
}

}  // namespace fixture
