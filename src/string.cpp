// Interned strings: each distinct byte sequence is stored once, so texts
// compare and hash by address.  The texts are packed into pools in the
// permanent arena, each followed by a NUL.
#include "ansic.h"

namespace {

// Gives each text one lasting address. A lookup hashes the bytes, picks a bucket with the current
// mask and walks its chain, comparing lengths before bytes. A hit returns the stored address; a
// miss copies the text into the current pool, links a new entry and may double the table. The
// number and name helpers at the end build their text in a scratch buffer and pass it to the same
// lookup, except where the text goes straight into an arena and so gets no shared address.
struct Entry {
    const char *str;
    int len;
    unsigned hash;  // kept for the table's doubling
    Entry *bucket_next;
};

}  // namespace

// Spreads the hash; any distinct, well-mixed values below 2^31 serve.
const unsigned string_scatter[256] = {
    0x7be9c1bd, 0x088aa102, 0x3d38509b, 0x746b9fbe,
    0x2d04417f, 0x775d4351, 0x53c48d96, 0x02b26e0b,
    0x21b965f4, 0x0009454f, 0x724c81ec, 0x51a8749b,
    0x747ea2ea, 0x1f4532e1, 0x4916ab3c, 0x41c98ac3,
    0x368cb0a6, 0x3cb13d09, 0x055bdef6, 0x60bbdb7b,
    0x183aa92f, 0x00cc4d19, 0x171d80ab, 0x75521255,
    0x2b7f7f86, 0x03914f64, 0x5a4485ac, 0x100b9ed7,
    0x1825f10d, 0x0dca2f6a, 0x7bd2634c, 0x75407269,
    0x5b4c4f7b, 0x12233300, 0x7de1d510, 0x345c6316,
    0x0f4d3872, 0x72f3454f, 0x28e40225, 0x4963bab0,
    0x111ac529, 0x599dc6f7, 0x13d108c3, 0x01daa383,
    0x343343a1, 0x4be531df, 0x24851729, 0x2792922a,
    0x118175ce, 0x302278a8, 0x7019e937, 0x52ebf438,
    0x0a691e37, 0x763e79ad, 0x743aae49, 0x31a1f2e1,
    0x4f4f52da, 0x271a5eb1, 0x36513356, 0x54367d77,
    0x23ce3c71, 0x0043c714, 0x044f1705, 0x5d9e0ec1,
    0x02bb9698, 0x4bc87656, 0x217b3c8f, 0x1d5c5d7b,
    0x1cbbf170, 0x29a88f1d, 0x38bb18fb, 0x6c6ad50e,
    0x3e46f143, 0x19a4fc72, 0x0a8bb259, 0x2ed5bdfc,
    0x0d8553c0, 0x0c4064c0, 0x1d86a66f, 0x03c367a8,
    0x1ec11786, 0x6e954551, 0x0555c6df, 0x72403c08,
    0x1bfa1137, 0x35c554e1, 0x7441bcd2, 0x348216e8,
    0x40bf0048, 0x20ee15b4, 0x16a7eea1, 0x18f8a0fd,
    0x0e3335a7, 0x6bcb1cca, 0x7453424e, 0x05234c6d,
    0x26f2b568, 0x39ac2c65, 0x14d23c6f, 0x57e00235,
    0x46589373, 0x6dd3aee7, 0x4376cc66, 0x097b2307,
    0x6343e5c3, 0x1eba2304, 0x6bd1a506, 0x00a05f50,
    0x0385cdbc, 0x578101da, 0x6ca266ac, 0x3b2dc749,
    0x0493cd8c, 0x336bd182, 0x3741519b, 0x3109ac94,
    0x013cb177, 0x0f7c9370, 0x4de95015, 0x7b354461,
    0x64ed82f2, 0x41ce6808, 0x49643c37, 0x270fa9c0,
    0x24005729, 0x127b52d8, 0x42f6791f, 0x4ab4adae,
    0x45ab61d6, 0x79d452d9, 0x0085641c, 0x157c85d0,
    0x4e08f3a3, 0x06c41fc2, 0x45a39c19, 0x520f0841,
    0x57e774b8, 0x2f5b0cc3, 0x223864a4, 0x21d0f7bd,
    0x3349f8e4, 0x06039fe8, 0x5953eff2, 0x650d04e1,
    0x46980cad, 0x5299106c, 0x1adea7cd, 0x704895b4,
    0x3f62c0e0, 0x74ecf37f, 0x2352437f, 0x434d6363,
    0x0786cf50, 0x0e6c9d8a, 0x776e37e1, 0x6ba7eee8,
    0x69660c62, 0x116b5e0b, 0x0f6a3645, 0x3d82131b,
    0x5319aec0, 0x553d320b, 0x47612dcf, 0x7c0a77f5,
    0x381ec437, 0x224494ae, 0x4dc895a9, 0x586d7a91,
    0x42f49745, 0x2acbd1f0, 0x47c1c8e1, 0x7d015bf6,
    0x7511b6a9, 0x2e89a193, 0x498d8347, 0x123d6faa,
    0x102301eb, 0x17a43c52, 0x1355ef2d, 0x7dee7cfc,
    0x06e29eed, 0x64517f89, 0x68a6849d, 0x2e8f9cb0,
    0x6f54f7c3, 0x2ac3a919, 0x2cf748a0, 0x3b1e1b78,
    0x0df9faee, 0x796893ba, 0x2070e652, 0x17a12dcc,
    0x75704f28, 0x70a924fb, 0x1bfc419c, 0x52b85c1f,
    0x6211cc67, 0x1db57ff0, 0x21a8e901, 0x5ada36da,
    0x342e37d4, 0x11d6a7d1, 0x2357f38e, 0x09e447f0,
    0x25215be0, 0x1e33c095, 0x533e80ac, 0x68301d95,
    0x03d9ba21, 0x3b0e7d2e, 0x3a8a8d6c, 0x27cbf6bd,
    0x44e2a6a7, 0x550577a9, 0x3539087d, 0x552b4f57,
    0x0a8a8898, 0x7fb54b19, 0x650ef3ef, 0x62efd65c,
    0x1785f572, 0x72b0f37a, 0x3b343439, 0x212e37e8,
    0x54fc75ed, 0x1697108e, 0x5db69bee, 0x41daf445,
    0x1e81a5fc, 0x677de273, 0x5e06513a, 0x02987cab,
    0x6a4e55a8, 0x739acdd4, 0x0170cde1, 0x7e1854c9,
    0x555df899, 0x71067032, 0x4e60fab0, 0x286d18b1,
    0x385ed6d8, 0x63acc5a3, 0x42cea639, 0x1d904827,
    0x3d9cdee5, 0x7ffbb613, 0x79963d1b, 0x6cc24920,
    0x457169fb, 0x7eb62d07, 0x488469f4, 0x668dfee4,
    0x2a105536, 0x3aefc159, 0x1df63ee2, 0x76cc6044,
};

namespace {

// The table starts small, so that a small unit touches few of its pages,
// and doubles whenever it holds more texts than it has buckets.
Entry *initial_buckets[4096];
Entry **string_buckets = initial_buckets;
// The bucket count must stay a power of two, so that masking a hash picks a valid bucket; 4096
// buckets give the mask 4095.
unsigned string_mask = NELEMS(initial_buckets) - 1;
unsigned string_count;
// Bounds of the free part of the current pool. Both start null, so the first new text finds no
// room and opens a pool.
char *pool_next, *pool_limit;

// Relinks the existing entries into the larger array without copying them or their texts, so
// addresses already handed out stay valid. Any Entry ** into the old array is stale afterwards.
void double_string_table() {
    unsigned n = 2 * (string_mask + 1);
    Entry **grown = (Entry **)calloc(n, sizeof *grown);
    if (grown == nullptr) {
        report_error("insufficient memory\n");
        exit(1);
    }
    for (unsigned i = 0; i <= string_mask; i++)
        for (Entry *e = string_buckets[i], *next; e != nullptr; e = next) {
            // Saved first, because relinking overwrites bucket_next.
            next = e->bucket_next;
            // The kept hash supplies one more bit, so an old chain splits in two: when 4096
            // buckets become 8192, hash 0x1005 moves from bucket 5 to bucket 4101, while hash 5
            // stays in bucket 5.
            e->bucket_next = grown[e->hash & (n - 1)];
            grown[e->hash & (n - 1)] = e;
        }
    // The first array is static storage and must not reach free.
    if (string_buckets != initial_buckets)
        free(string_buckets);
    string_buckets = grown;
    string_mask = n - 1;
}

// Stores a new text at the head of its bucket.  Kept out of line, so that
// finding a text, by far the common case, saves no registers for this.
[[gnu::noinline]] const char *enter_string(Entry **bucket, const char *text, int len,
                                           unsigned h) {
    // Counts the NUL and leaves at least one byte over: with 10 bytes left, a text of 9 opens a
    // new pool. What remains of the old pool is abandoned. The extra 4096 bytes let a text of any
    // length fit and leave 4095 for later ones.
    if (len + 1 >= pool_limit - pool_next) {
        pool_next = (char *)arena_allocate((unsigned long)len + 4096, ARENA_PERM);
        pool_limit = pool_next + len + 4096;
    }
    Entry *e = (Entry *)arena_allocate(sizeof(Entry), ARENA_PERM);
    e->str = pool_next;
    e->len = len;
    memcpy(pool_next, text, len);
    pool_next[len] = 0;
    pool_next += len + 1;
    e->hash = h;
    e->bucket_next = *bucket;
    *bucket = e;
    // Must come after the entry is linked, since doubling makes bucket stale. With 4096 buckets,
    // the 4096th text triggers it.
    if (++string_count > string_mask)
        double_string_table();
    return e->str;
}

// The lexer's names are short, so a plain loop compares them for less than
// a call of memcmp, which would also make the search save registers.
inline bool same_text(const char *a, const char *b, int len) {
    for (int i = 0; i < len; i++)
        if (a[i] != b[i])
            return false;
    return true;
}

Entry **bucket_of(unsigned h) {
    return &string_buckets[h & string_mask];
}

}  // namespace

// The caller supplies h, which must equal what intern_string computes for the same bytes;
// otherwise one text could be stored twice under two addresses. The text needs no NUL, as len
// bounds every read.
const char *intern_hashed_string(const char *text, int len, unsigned h) {
    Entry **bucket = bucket_of(h);
    for (Entry *e = *bucket; e != nullptr; e = e->bucket_next)
        if (e->len == len && same_text(e->str, text, len))
            return e->str;
    return enter_string(bucket, text, len, h);
}

const char *intern_string(const char *text, int len) {
    assert(text);
    unsigned h = 0;
    // Each step doubles the hash modulo 2^32, so the order of bytes matters, and a byte followed
    // by 32 others no longer affects it. The cast keeps bytes above 127 from becoming negative
    // indices where char is signed.
    for (int i = 0; i < len; i++)
        h = (h << 1) + string_scatter[(unsigned char)text[i]];
    // Other texts (file names, generated names) may be long.
    Entry **bucket = bucket_of(h);
    for (Entry *e = *bucket; e != nullptr; e = e->bucket_next)
        if (e->len == len && memcmp(e->str, text, len) == 0)
            return e->str;
    return enter_string(bucket, text, len, h);
}

const char *intern_c_string(const char *text) {
    return intern_string(text, (int)strlen(text));
}

// Writes the digits backwards so that the last one lands just before end, and returns the start.
// No NUL is added. The caller must leave 20 bytes before end, enough for a sign and 19 digits.
char *put_decimal(char *end, long long n) {
    char *s = end;
    // Negating in unsigned arithmetic also works for the smallest long long, whose magnitude does
    // not fit the signed type.
    unsigned long long m = n < 0 ? 0ull - (unsigned long long)n : (unsigned long long)n;
    // The body runs once even for 0, giving "0"; for -305 it stores 5, 0, 3, and the sign follows.
    do
        *--s = (char)('0' + m % 10);
    while ((m /= 10) != 0);
    if (n < 0)
        *--s = '-';
    return s;
}

const char *intern_decimal(int n) {
    char buf[25];
    char *s = put_decimal(buf + sizeof buf, n);
    return intern_string(s, (int)(buf + sizeof buf - s));
}

// Each call makes a fresh copy in arena a, so equal numbers get different addresses and the result
// must not be compared by address with interned names.
const char *arena_decimal(int n, int a) {
    char buf[25];
    char *s = put_decimal(buf + sizeof buf - 1, n);
    buf[sizeof buf - 1] = 0;
    // For 42 this is 3: two digits and the NUL.
    size_t len = buf + sizeof buf - s;  // with the NUL
    char *text = (char *)arena_allocate(len, a);
    memcpy(text, s, len);
    return text;
}

// A label's text is built directly in the function arena and returned as it is. Other names are
// joined in a reused buffer and then interned, so the caller never holds a pointer into that
// buffer.
const char *prefixed_symbol_name(const Symbol *p, const char *prefix, const char *name) {
    static char *buffer;
    static size_t capacity;
    size_t m = strlen(prefix), n = strlen(name);
    char *text;
    if (p->scope == LABELS)
        text = (char *)arena_allocate(m + n + 1, ARENA_FUNC);
    else {
        // The old contents are not needed, so the buffer is freed and allocated anew rather than
        // resized. It starts at 256 bytes or more and never shrinks.
        if (m + n + 1 > capacity) {
            capacity = m + n + 1 > 256 ? m + n + 1 : 256;
            free(buffer);
            buffer = (char *)malloc(capacity);
            if (buffer == nullptr) {
                report_error("insufficient memory\n");
                exit(1);
            }
        }
        text = buffer;
    }
    memcpy(text, prefix, m);
    // The extra byte copies name's NUL, which ends the label's text.
    memcpy(text + m, name, n + 1);
    return p->scope == LABELS ? text : intern_string(text, (int)(m + n));
}
