// The profile-count reader.  A run of a program compiled with "-b" leaves
// its counts in a text file ("prof.out" unless "-a" names another) as a
// sequence of blocks, one per unit and run; every count read is added to
// the counts already read, so the blocks of several runs accumulate.  A
// block lists its file names, then its function entries (name, file index,
// column, line, count, and the caller's name, file name, column and line,
// "?" for no caller), then its point entries (file index, column, line,
// count), the position of a point entry being the point's number in its
// unit.  The records live in the permanent arena for the whole run and are
// matched by the interned names.
#include <climits>

#include "ansic.h"

namespace {

constexpr int MAX_PROFILE_FILES = 63;  // a file index fills six bits
constexpr int MAX_PROFILE_WORD = 62;   // characters of a word that count

struct ProfilePoint {
    int column, line, count;
};

struct ProfileCaller {
    ProfileCaller *next;
    const char *name;  // interned caller name
    const char *file;  // interned caller file name
    int column, line, count;
};

struct ProfileFunction {
    ProfileFunction *next;
    const char *name;  // interned
    int column, line;  // where the definition began
    int count;         // calls
    ProfileCaller *callers;
};

struct ProfileFile {
    ProfileFile *link;
    const char *name;  // interned
    int capacity;      // slots allocated in points
    int used;          // slots in use
    ProfilePoint *points;
    ProfileFunction *functions;  // by position
};

FILE *profile_stream;
ProfileFile *profile_file_records;  // newest first
ProfileFile *function_cache, *point_cache;

// Counts saturate rather than wrap when runs add up beyond an int.
int add_count(int a, int b) {
    return a > INT_MAX - b ? INT_MAX : a + b;
}

bool is_profile_blank(int c) {
    return c == ' ' || c == '\t' || c == '\n';
}

// Reads a run of decimal digits after any blanks, and consumes the
// character that ends it.  Returns 1 with the number in *n, 0 when no digit
// comes first, -1 when the number does not fit an int.
int read_profile_number(int *n) {
    int c;
    do
        c = getc(profile_stream);
    while (is_profile_blank(c));
    if (c < '0' || c > '9')
        return 0;
    int value = 0;
    bool overflow = false;
    for (; c >= '0' && c <= '9'; c = getc(profile_stream)) {
        int d = c - '0';
        if (value > (INT_MAX - d) / 10)
            overflow = true;
        else
            value = value * 10 + d;
    }
    *n = value;
    return overflow ? -1 : 1;
}

// Reads the characters up to the next blank, tab, newline or end of file,
// which is consumed.  The first MAX_PROFILE_WORD characters count; the
// result is the interned word, or null when it is empty.
const char *read_profile_word(void) {
    char text[MAX_PROFILE_WORD];
    int len = 0;
    for (int c; (c = getc(profile_stream)) != EOF && !is_profile_blank(c);)
        if (len < MAX_PROFILE_WORD)
            text[len++] = (char)c;
    return len > 0 ? intern_string(text, len) : nullptr;
}

ProfileFile *find_profile_file(const char *name) {
    for (ProfileFile *p = profile_file_records; p != nullptr; p = p->link)
        if (p->name == name)
            return p;
    return nullptr;
}

int compare_positions(int line1, int column1, int line2, int column2) {
    return line1 != line2 ? line1 - line2 : column1 - column2;
}

int compare_points(const void *a, const void *b) {
    const ProfilePoint *p = (const ProfilePoint *)a, *q = (const ProfilePoint *)b;
    return compare_positions(p->line, p->column, q->line, q->column);
}

ProfileFunction *add_profile_function(const char *name, const char *file, int column, int line,
                                      int count) {
    ProfileFile *p = find_profile_file(file);
    assert(p);
    ProfileFunction *q = p->functions;
    while (q != nullptr && q->name != name)
        q = q->next;
    if (q == nullptr) {
        q = arena_new<ProfileFunction>(ARENA_PERM);
        q->name = name;
        q->column = column;
        q->line = line;
        ProfileFunction **r = &p->functions;
        while (*r != nullptr && compare_positions((*r)->line, (*r)->column, line, column) < 0)
            r = &(*r)->next;
        q->next = *r;
        *r = q;
    }
    q->count = add_count(q->count, count);
    return q;
}

void add_profile_caller(const char *name, const char *file, int column, int line, int count,
                        ProfileFunction *callee) {
    assert(callee);
    ProfileCaller *q = callee->callers;
    while (q != nullptr
           && !(q->name == name && q->file == file && q->column == column && q->line == line))
        q = q->next;
    if (q == nullptr) {
        q = arena_new<ProfileCaller>(ARENA_PERM);
        q->name = name;
        q->file = file;
        q->column = column;
        q->line = line;
        q->next = callee->callers;
        callee->callers = q;
    }
    q->count = add_count(q->count, count);
}

// Grows the points of p so that slot i exists: the first array gets 200
// slots (2 * i from 200 on), a later one 2 * i, the used slots copied.
void grow_profile_points(ProfileFile *p, int i) {
    long long n = p->capacity == 0 && i < 200 ? 200 : 2LL * i;
    if (n > INT_MAX)
        n = INT_MAX;
    ProfilePoint *points =
        (ProfilePoint *)arena_allocate_array((unsigned long)n, sizeof(ProfilePoint), ARENA_PERM);
    memset(points, 0, (size_t)n * sizeof(ProfilePoint));
    if (p->used > 0)
        memcpy(points, p->points, (size_t)p->used * sizeof(ProfilePoint));
    p->points = points;
    p->capacity = (int)n;
}

// Adds the count of point i of a unit.  Points are stored densely; i is
// the slot where the same unit's earlier runs put the point, so that
// repeated runs merge without a search.
void add_profile_point(int i, const char *file, int column, int line, int count) {
    ProfileFile *p = find_profile_file(file);
    assert(p);
    for (;;) {
        if (i >= p->capacity)
            grow_profile_points(p, i);
        int slot;
        if (p->points[i].column == column && p->points[i].line == line)
            slot = i;
        else {
            slot = 0;
            while (slot < p->used
                   && !(p->points[slot].column == column && p->points[slot].line == line))
                slot++;
        }
        if (slot < p->used) {
            p->points[slot].count = add_count(p->points[slot].count, count);
            return;
        }
        if (slot < p->capacity) {
            p->points[slot].column = column;
            p->points[slot].line = line;
            p->points[slot].count = count;
            p->used = slot + 1;
            return;
        }
        i = slot;
    }
}

// Reads one block.  Returns 1 after a whole block, 0 at the end of the
// file, -1 for a malformed block.
int read_profile_block(void) {
    int nfiles, r = read_profile_number(&nfiles);
    if (r <= 0)
        return r;
    if (nfiles > MAX_PROFILE_FILES)
        return -1;
    const char *files[MAX_PROFILE_FILES];
    for (int i = 0; i < nfiles; i++) {
        const char *name = read_profile_word();
        if (name == nullptr)
            return -1;
        files[i] = name;
        if (find_profile_file(name) == nullptr) {
            ProfileFile *p = arena_new<ProfileFile>(ARENA_PERM);
            p->name = name;
            p->link = profile_file_records;
            profile_file_records = p;
        }
    }
    int nfuncs;
    if (read_profile_number(&nfuncs) <= 0)
        return -1;
    for (int k = 0; k < nfuncs; k++) {
        int index, column, line, count, caller_column, caller_line;
        const char *name = read_profile_word();
        if (name == nullptr || read_profile_number(&index) <= 0 || index < 1 || index > nfiles
            || read_profile_number(&column) <= 0 || read_profile_number(&line) <= 0
            || read_profile_number(&count) <= 0)
            return -1;
        const char *caller = read_profile_word();
        const char *caller_file = caller != nullptr ? read_profile_word() : nullptr;
        if (caller_file == nullptr || read_profile_number(&caller_column) <= 0
            || read_profile_number(&caller_line) <= 0)
            return -1;
        ProfileFunction *f = add_profile_function(name, files[index - 1], column, line, count);
        if (caller[0] != '?')
            add_profile_caller(caller, caller_file, caller_column, caller_line, count, f);
    }
    int npoints;
    if (read_profile_number(&npoints) <= 0)
        return -1;
    for (int i = 0; i < npoints; i++) {
        int index, column, line, count;
        if (read_profile_number(&index) <= 0 || read_profile_number(&column) <= 0
            || read_profile_number(&line) <= 0 || read_profile_number(&count) <= 0
            || index > nfiles)
            return -1;
        if (index != 0)
            add_profile_point(i, files[index - 1], column, line, count);
    }
    return 1;
}

}  // namespace

int read_profile_file(const char *name) {
    profile_stream = fopen(name, "r");
    if (profile_stream == nullptr)
        return 0;
    int r;
    while ((r = read_profile_block()) > 0)
        ;
    fclose(profile_stream);
    profile_stream = nullptr;
    if (r < 0) {
        // What a bad file gave is never consulted, and a later file is
        // read afresh.
        profile_file_records = nullptr;
        function_cache = point_cache = nullptr;
        return r;
    }
    for (ProfileFile *p = profile_file_records; p != nullptr; p = p->link)
        if (p->used > 1)
            qsort(p->points, (size_t)p->used, sizeof(ProfilePoint), compare_points);
    return 1;
}

int profile_function_count(const char *name, const char *file) {
    if (function_cache == nullptr || function_cache->name != file)
        function_cache = find_profile_file(file);
    if (function_cache == nullptr)
        return -1;
    for (ProfileFunction *q = function_cache->functions; q != nullptr; q = q->next)
        if (q->name == name)
            return q->count;
    return -1;
}

int profile_point_count(const char *file, int column, int line) {
    if (point_cache == nullptr || point_cache->name != file)
        point_cache = find_profile_file(file);
    if (point_cache == nullptr)
        return -1;
    int low = 0, high = point_cache->used - 1;
    while (low <= high) {
        int mid = low + (high - low) / 2;
        ProfilePoint *p = &point_cache->points[mid];
        int c = compare_positions(p->line, p->column, line, column);
        if (c > 0)
            high = mid - 1;
        else if (c < 0)
            low = mid + 1;
        else
            return p->count;
    }
    return -1;
}
