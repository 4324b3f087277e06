// Arenas, interned strings, lists and event hooks.
#include "ansic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Four requests in a row expose the rounding through the distances between them: 1 and 8 bytes
// each take 8, and 9 bytes take 16. The distances mean something only while all four lie in one
// block.
TEST(Arena, RoundsRequestsToEightBytes) {
    char *a = (char *)arena_allocate(1, ARENA_STMT);
    char *b = (char *)arena_allocate(8, ARENA_STMT);
    char *c = (char *)arena_allocate(9, ARENA_STMT);
    char *d = (char *)arena_allocate(1, ARENA_STMT);
    EXPECT_EQ(b - a, 8);
    EXPECT_EQ(c - b, 8);
    EXPECT_EQ(d - c, 16);
    EXPECT_EQ((uintptr_t)a % 8, 0u);
    arena_free_all(ARENA_STMT);
}

TEST(Arena, LargeRequestGetsItsOwnBlock) {
    char *big = (char *)arena_allocate(50000, ARENA_STMT);
    memset(big, 1, 50000);
    // The block has room for the request plus the usual extra space.
    char *next = (char *)arena_allocate(8000, ARENA_STMT);
    // 50000 is already a multiple of 8, so nothing is added by rounding. The exact distance shows
    // that the 8000 bytes came from the same block and not from a new one.
    EXPECT_EQ(next - big, 50000);
    arena_free_all(ARENA_STMT);
}

TEST(Arena, ReleasedBlocksAreReusedBeforeTheHeap) {
    arena_free_all(ARENA_FUNC);
    arena_free_all(ARENA_STMT);  // so that the next allocation there draws a block
    char *first = (char *)arena_allocate(64, ARENA_FUNC);
    arena_free_all(ARENA_FUNC);
    // The released block is the first one any arena draws next.
    char *again = (char *)arena_allocate(64, ARENA_STMT);
    // The memory was released by one arena and drawn by another, so equal addresses show that the
    // arenas share one list of free blocks.
    EXPECT_EQ(again, first);
    arena_free_all(ARENA_STMT);
}

// Releasing an arena that holds nothing leaves the free list as it was.
TEST(Arena, ReleasingAnEmptyArenaChangesNothing) {
    // Both arenas start empty, so the allocation below has to draw a block.
    arena_free_all(ARENA_STMT);
    arena_free_all(ARENA_FUNC);
    char *first = (char *)arena_allocate(64, ARENA_FUNC);
    arena_free_all(ARENA_FUNC);
    // Both arenas are empty at this point. If either call disturbed the free list, the next
    // allocation would not return first.
    arena_free_all(ARENA_STMT);
    arena_free_all(ARENA_FUNC);
    EXPECT_EQ(arena_allocate(64, ARENA_STMT), first);
    arena_free_all(ARENA_STMT);
}

// The product (2^63 - 1) * 4 does not fit a 64-bit unsigned long, and a wrapped product would ask
// for the wrong size. The statement runs in a child process, because it is expected to exit with
// status 1.
TEST(Arena, ArrayCountOverflowIsInsufficientMemory) {
    EXPECT_EXIT(arena_allocate_array(~0UL / 2, 4, ARENA_STMT), testing::ExitedWithCode(1),
                "insufficient memory");
}

TEST(Intern, SameTextSameAddress) {
    const char *a = intern_c_string("alpha");
    // The copy has storage of its own, so an equal address can come only from a lookup by text.
    std::string copy = "alpha";
    EXPECT_EQ(a, intern_string(copy.data(), (int)copy.size()));
    EXPECT_STREQ(a, "alpha");
    EXPECT_NE(a, intern_c_string("alpha2"));
}

TEST(Intern, TextsDifferingAfterNulAreDistinct) {
    const char *a = intern_string("ab\0c", 4);
    const char *b = intern_string("ab\0d", 4);
    const char *c = intern_string("ab", 2);
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    // Five bytes are compared for a text of four, which also checks the zero stored after it.
    EXPECT_EQ(memcmp(a, "ab\0c", 5), 0);
}

TEST(Intern, EmptyTextIsValid) {
    const char *e = intern_string("", 0);
    EXPECT_EQ(e, intern_c_string(""));
    EXPECT_EQ(*e, 0);
}

TEST(Intern, LongTextsAreStoredWhole) {
    std::string big(100000, 'x');
    const char *a = intern_string(big.data(), (int)big.size());
    EXPECT_EQ(std::string(a), big);
    EXPECT_EQ(a, intern_c_string(big.c_str()));
}

TEST(Intern, Decimal) {
    EXPECT_STREQ(intern_decimal(0), "0");
    EXPECT_STREQ(intern_decimal(-1), "-1");
    EXPECT_STREQ(intern_decimal(2147483647), "2147483647");
    // The smallest int is written as a difference because 2147483648 is not an int constant. Its
    // magnitude does not fit an int, which makes it the edge case of the conversion.
    EXPECT_STREQ(intern_decimal(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(intern_decimal(42), intern_c_string("42"));
}

// Label names are texts in an arena, equal in text to the interned decimal
// but not the interned string itself.
TEST(Intern, ArenaDecimal) {
    for (int n : {0, -1, 42, 2147483647, -2147483647 - 1}) {
        const char *text = arena_decimal(n, ARENA_FUNC);
        EXPECT_STREQ(text, intern_decimal(n));
        EXPECT_NE(text, intern_decimal(n));
    }
    // Each count of digits, at both ends of its range.
    const struct {
        int n;
        const char *text;
    } cases[] = {{9, "9"}, {10, "10"}, {99, "99"}, {100, "100"}, {-9, "-9"}, {-10, "-10"},
                 {999999, "999999"}, {1000000, "1000000"}, {1000000000, "1000000000"},
                 {-2147483647 - 1, "-2147483648"}};
    for (const auto &c : cases)
        EXPECT_STREQ(arena_decimal(c.n, ARENA_FUNC), c.text);
}

// A back end's name is interned, except a label's.
TEST(Intern, SymbolNames) {
    // Both symbols are zeroed and differ only in scope, so scope alone decides whether the joined
    // name is interned.
    Symbol label = {}, global = {};
    label.scope = LABELS;
    global.scope = GLOBAL;
    EXPECT_STREQ(prefixed_symbol_name(&label, ".L", "12"), ".L12");
    EXPECT_NE(prefixed_symbol_name(&label, ".L", "12"), intern_c_string(".L12"));
    EXPECT_EQ(prefixed_symbol_name(&global, "_", "main"), intern_c_string("_main"));
    EXPECT_EQ(prefixed_symbol_name(&global, "", "main"), intern_c_string("main"));
    // A name of 1000 characters checks that the joined text is not cut at some fixed length.
    std::string longer(1000, 'x');
    EXPECT_EQ(prefixed_symbol_name(&global, "L", longer.c_str()),
              intern_c_string(("L" + longer).c_str()));
}

TEST(List, AppendAndVector) {
    int a, b, c;
    List *list = nullptr;
    EXPECT_EQ(list_length(list), 0);
    list = list_append(&a, list);
    list = list_append(&b, list);
    list = list_append(&c, list);
    EXPECT_EQ(list_length(list), 3);
    // The conversion takes the address of the list, because it also empties it. The vector keeps
    // the order of appending and ends with a null pointer, so three elements fill four slots.
    void **v = list_to_vector(&list, ARENA_STMT);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(v[0], &a);
    EXPECT_EQ(v[1], &b);
    EXPECT_EQ(v[2], &c);
    EXPECT_EQ(v[3], nullptr);
    arena_free_all(ARENA_STMT);
}

TEST(List, EmptyVectorAndNodeReuse) {
    List *list = nullptr;
    // An empty list still gives a vector, which holds only the closing null.
    void **v = list_to_vector(&list, ARENA_STMT);
    EXPECT_EQ(v[0], nullptr);
    int a;
    list = list_append(&a, nullptr);
    List *node = list;
    list_to_vector(&list, ARENA_STMT);
    // The freed node is the next one handed out.
    EXPECT_EQ(list_append(&a, nullptr), node);
    arena_free_all(ARENA_STMT);
}

// The hook has no other way to report, so it appends here. The test clears the vector before it
// begins.
static std::vector<std::string> calls;

// Each entry is the datum's text followed by one sign per argument, + for a pointer that is not
// null and - for null. The call with &x and nullptr therefore records "C+-" for the datum "C".
static void record_hook(void *datum, void *first, void *second) {
    calls.push_back(std::string((const char *)datum) + (first ? "+" : "-") + (second ? "+" : "-"));
}

TEST(EventHooks, RunNewestFirstThenOldestOnward) {
    List *list = nullptr;
    calls.clear();
    apply_event_hooks(list, nullptr, nullptr);
    EXPECT_TRUE(calls.empty());
    attach_event_hook(record_hook, (void *)"A", &list);
    attach_event_hook(record_hook, (void *)"B", &list);
    attach_event_hook(record_hook, (void *)"C", &list);
    int x;
    apply_event_hooks(list, &x, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"C+-", "A+-", "B+-"}));
}
