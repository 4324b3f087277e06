// Structure and union layout on both byte orders.  The cases build their
// member lists by hand from plain records, so that the layout runs alone:
// the basic types it reads (int for the largest offset, unsigned int for
// the bit-field unit) and the target record are stand-ins of the test's
// own, put in place around each case and restored afterwards.
#include "ansic.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

enum Kind { C, S, I, U };  // char, short, int, unsigned int

struct Member {
    Kind kind;
    int width;        // -1 for a member that is not a bit field
    const char *name; // a name from a digit 1 to 9 is a generated one
    int offset;       // expected, -1 when the member leaves the list
    int pos_little;   // expected bit_pos on a little-endian target
    int pos_big;      // expected bit_pos on a big-endian target
};

struct Case {
    const char *what;
    int op;            // STRUCT or UNION
    int int_size;      // 4 or 2: int and unsigned int size and alignment
    int struct_align;  // the target's structure alignment
    std::vector<Member> members;
    int size;
    int align;
};

const Case cases[] = {
    {"char then int", STRUCT, 4, 1,
     {{C, -1, "c", 0, 0, 0}, {I, -1, "i", 4, 0, 0}}, 8, 4},
    {"lone char padded to the structure alignment", STRUCT, 4, 4,
     {{C, -1, "c", 0, 0, 0}}, 4, 4},
    {"two fields share a unit", STRUCT, 4, 1,
     {{U, 3, "a", 0, 1, 30}, {U, 5, "b", 0, 4, 25}}, 4, 4},
    {"a field that does not fit starts a new unit", STRUCT, 4, 1,
     {{U, 30, "a", 0, 1, 3}, {U, 4, "b", 4, 1, 29}}, 8, 4},
    {"zero width closes the unit and leaves the list", STRUCT, 4, 1,
     {{I, 3, "a", 0, 1, 30}, {I, 0, "7", -1, 0, 0}, {I, 2, "b", 4, 1, 31}}, 8, 4},
    {"a char after bit fields takes the next byte", STRUCT, 4, 1,
     {{U, 3, "a", 0, 1, 30}, {C, -1, "c", 1, 0, 0}}, 4, 4},
    {"a bit field after a char starts an aligned unit", STRUCT, 4, 1,
     {{C, -1, "c", 0, 0, 0}, {U, 4, "a", 4, 1, 29}}, 8, 4},
    {"four bytes of fields fill a unit exactly", STRUCT, 4, 1,
     {{U, 8, "a", 0, 1, 25},
      {U, 8, "b", 0, 9, 17},
      {U, 8, "c", 0, 17, 9},
      {U, 8, "d", 0, 25, 1},
      {U, 1, "e", 4, 1, 32}},
     8, 4},
    {"a full-width field after a partial unit", STRUCT, 4, 1,
     {{U, 1, "a", 0, 1, 32}, {U, 32, "b", 4, 1, 1}}, 8, 4},
    {"leading zero width, then a char", STRUCT, 4, 1,
     {{I, 0, "3", -1, 0, 0}, {C, -1, "c", 0, 0, 0}}, 4, 4},
    {"shorts and chars", STRUCT, 4, 1,
     {{C, -1, "a", 0, 0, 0}, {S, -1, "s", 2, 0, 0}, {C, -1, "b", 4, 0, 0}}, 6, 2},
    {"shorts and chars, structures aligned to 4", STRUCT, 4, 4,
     {{C, -1, "a", 0, 0, 0}, {S, -1, "s", 2, 0, 0}, {C, -1, "b", 4, 0, 0}}, 8, 4},
    {"an unnamed member leaves the list but keeps its place", STRUCT, 4, 1,
     {{C, -1, "a", 0, 0, 0}, {I, -1, "5", -1, 0, 0}, {C, -1, "b", 8, 0, 0}}, 12, 4},
    {"2-byte units", STRUCT, 2, 1,
     {{U, 10, "a", 0, 1, 7}, {U, 7, "b", 2, 1, 10}}, 4, 2},
    {"2-byte units shared", STRUCT, 2, 1,
     {{U, 10, "a", 0, 1, 7}, {U, 6, "b", 0, 11, 1}, {C, -1, "c", 2, 0, 0}}, 4, 2},
    {"union members all at 0", UNION, 4, 1,
     {{C, -1, "c", 0, 0, 0}, {I, -1, "i", 0, 0, 0}, {U, 3, "b", 0, 1, 30},
      {U, 7, "d", 0, 1, 26}},
     4, 4},
    {"union of chars", UNION, 4, 1,
     {{C, -1, "c", 0, 0, 0}, {C, -1, "d", 0, 0, 0}}, 1, 1},
    {"union of a bit field alone", UNION, 4, 1,
     {{U, 9, "b", 0, 1, 24}}, 4, 4},
};

// The stand-in world of one case.
struct World {
    Target target;
    Symbol int_symbol, unsigned_symbol, tag;
    Type int_type, unsigned_type, char_type, short_type, ty;
    Target *saved_ir;
    Type *saved_int, *saved_unsigned;

    World(const Case &c, bool little) {
        saved_ir = IR;
        saved_int = inttype;
        saved_unsigned = unsignedtype;
        memset((void *)&target, 0, sizeof target);
        target.structmetric = {0, (unsigned char)c.struct_align, 0};
        target.little_endian = little;
        memset((void *)&int_symbol, 0, sizeof int_symbol);
        memset((void *)&unsigned_symbol, 0, sizeof unsigned_symbol);
        memset((void *)&tag, 0, sizeof tag);
        int_symbol.u.range.max.ival = c.int_size == 2 ? 32767 : 2147483647;
        unsigned_symbol.u.range.max.uval = c.int_size == 2 ? 65535u : 4294967295u;
        int_type = basic(INT, c.int_size, &int_symbol);
        unsigned_type = basic(UNSIGNED, c.int_size, &unsigned_symbol);
        char_type = basic(INT, 1, nullptr);
        short_type = basic(INT, 2, nullptr);
        tag.name = "s";
        memset((void *)&ty, 0, sizeof ty);
        ty.op = c.op;
        ty.u.sym = &tag;
        IR = &target;
        inttype = &int_type;
        unsignedtype = &unsigned_type;
    }
    ~World() {
        IR = saved_ir;
        inttype = saved_int;
        unsignedtype = saved_unsigned;
    }
    static Type basic(int op, int size, Symbol *sym) {
        Type b;
        memset((void *)&b, 0, sizeof b);
        b.op = op;
        b.size = b.align = size;
        b.u.sym = sym;
        return b;
    }
    Type *of(Kind k) {
        switch (k) {
        case C: return &char_type;
        case S: return &short_type;
        case I: return &int_type;
        case U: return &unsigned_type;
        }
        return nullptr;
    }
};

void check(const Case &c, bool little) {
    SCOPED_TRACE(std::string(c.what) + (little ? ", little-endian" : ", big-endian"));
    World w(c, little);
    std::vector<Field> fields(c.members.size());
    for (size_t i = 0; i < c.members.size(); i++) {
        const Member &m = c.members[i];
        Field &f = fields[i];
        memset((void *)&f, 0, sizeof f);
        f.name = m.name;
        f.type = w.of(m.kind);
        if (m.width >= 0) {
            f.bit_width = (short)m.width;
            f.bit_pos = 1;
        }
        f.next_field = i + 1 < fields.size() ? &fields[i + 1] : nullptr;
    }
    w.tag.u.s.fields = fields.empty() ? nullptr : &fields[0];
    layout_members(&w.ty);
    EXPECT_EQ(w.ty.size, c.size);
    EXPECT_EQ(w.ty.align, c.align);
    Field *kept = w.tag.u.s.fields;
    for (size_t i = 0; i < c.members.size(); i++) {
        const Member &m = c.members[i];
        SCOPED_TRACE(m.name);
        if (m.offset < 0)
            continue;
        ASSERT_EQ(kept, &fields[i]) << "member missing from the list";
        EXPECT_EQ(fields[i].offset, m.offset);
        if (m.width >= 0)
            EXPECT_EQ(fields[i].bit_pos, little ? m.pos_little : m.pos_big);
        else
            EXPECT_EQ(fields[i].bit_pos, 0);
        kept = kept->next_field;
    }
    EXPECT_EQ(kept, nullptr) << "a generated member stayed in the list";
}

}  // namespace

TEST(StructLayout, LittleEndian) {
    for (const Case &c : cases)
        check(c, true);
}

TEST(StructLayout, BigEndian) {
    for (const Case &c : cases)
        check(c, false);
}
