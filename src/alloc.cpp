// Storage arenas.  An arena is a chain of large blocks; allocation bumps a
// pointer, and releasing an arena hands its whole chain to a free list that
// all three arenas draw from before asking the heap again.  Memory is never
// returned to the system.
#include "ansic.h"

#include <new>

// Under AddressSanitizer, released arena memory is poisoned until it is
// handed out again, so that a pointer kept past a release is caught.
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/asan_interface.h>
#define POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POISON(p, n) ((void)(p), (void)(n))
#define UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

using Block = ArenaBlock;

// Allocations begin after the header, padded so that they stay aligned for
// any type of the host.
constexpr unsigned long HEADER = roundup(sizeof(Block), alignof(std::max_align_t));
constexpr unsigned long EXTRA = 10240;

Block first[] = {{nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr},
                 {nullptr, nullptr, nullptr}};
Block *free_blocks;

[[noreturn]] void out_of_memory() {
    report_error("insufficient memory\n");
    exit(1);
}

// A block from the heap with room for n bytes and the usual extra space.
// Kept out of line: most new blocks come from the free list.
[[gnu::noinline]] Block *heap_block(unsigned long n) {
    unsigned long m = HEADER + n + EXTRA;
    char *mem = (char *)malloc(m);
    if (mem == nullptr)
        out_of_memory();
    Block *b = (Block *)mem;
    b->limit = mem + m;
    POISON(mem + HEADER, m - HEADER);
    return b;
}

}  // namespace

Block *arena_blocks[] = {&first[0], &first[1], &first[2]};

void *arena_allocate_slow(unsigned long n, int a) {
    assert(a < NELEMS(arena_blocks));
    assert(n > 0);
    if (n > ~0UL - HEADER - EXTRA - 8)
        out_of_memory();
    n = roundup(n, 8UL);
    Block *b = arena_blocks[a];
    while ((unsigned long)(b->limit - b->avail) < n) {
        b->next = free_blocks;
        if (b->next != nullptr) {
            b = b->next;
            free_blocks = b->next;
        } else
            b = b->next = heap_block(n);
        b->avail = (char *)b + HEADER;
        b->next = nullptr;
        arena_blocks[a] = b;
    }
    b->avail += n;
    UNPOISON(b->avail - n, n);
    return b->avail - n;
}

void *arena_allocate_array(unsigned long count, unsigned long size, int a) {
    if (size != 0 && count > ~0UL / size)
        out_of_memory();
    return arena_allocate(count * size, a);
}

void release_arena_blocks(int a) {
    assert(a < NELEMS(arena_blocks));
    for (Block *b = first[a].next; b != nullptr; b = b->next)
        POISON((char *)b + HEADER, b->limit - ((char *)b + HEADER));
    arena_blocks[a]->next = free_blocks;
    free_blocks = first[a].next;
    first[a].next = nullptr;
    arena_blocks[a] = &first[a];
}
