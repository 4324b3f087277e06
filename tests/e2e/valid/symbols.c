/* A small symbol table with chained hashing, scopes, a sorted listing and
   a report, written in plain C89 without any header. */

typedef unsigned long hash_t;
typedef struct entry Entry;
typedef int (*Compare)(const void *, const void *);

int printf(const char *format, ...);
void *malloc(unsigned long size);
void free(void *p);
int strcmp(const char *a, const char *b);
unsigned long strlen(const char *s);
char *strcpy(char *d, const char *s);

/* Values 2 and 3 are unused, so kind_names carries two filler strings to keep its indexes in step.
   A new kind needs a matching name there. */
enum kind { K_VARIABLE, K_FUNCTION, K_TYPE = 4, K_LABEL };

struct entry {
    const char *name;
    enum kind kind;
    /* Set by main after a successful lookup; report marks entries where it is still zero as
       unused. */
    unsigned used : 1;
    unsigned defined : 1;
    unsigned level : 6;
    int line;
    /* The members share storage and no tag says which one was written last, so the code using an
       entry must know. */
    union {
        long number;
        double real;
        Entry *alias;
    } value;
    Entry *next;
};

/* outer links to the enclosing scope and is not owned: release frees a table and its entries but
   leaves outer alone. */
struct table {
    int nbuckets;
    int count;
    Entry **buckets;
    struct table *outer;
};

static const char *const kind_names[] = {
    "variable", "function", "?", "?", "type", "label"
};

/* Shared by all tables, so main prints totals for both scopes. */
static struct {
    int lookups;
    int probes;
    int inserts;
} stats;

/* Holds copied names for the whole run. Nothing is given back, so names stay valid after their
   table is released. */
static char pool[4096];
static int pool_used;

/* Unsigned overflow simply wraps. The cast keeps characters above 127 from being added as negative
   numbers. */
static hash_t hash_text(const char *s)
{
    hash_t h = 5381;
    while (*s != '\0')
        h = h * 33 + (unsigned char)*s++;
    return h;
}

/* Copies the name into the pool and returns the copy. When it does not fit, the caller's own
   pointer is returned, and that text must then outlive the entry. */
static const char *save_text(const char *s)
{
    unsigned long n = strlen(s) + 1;
    char *p;
    if (pool_used + n > sizeof pool)
        return s;
    p = &pool[pool_used];
    strcpy(p, s);
    pool_used += (int)n;
    return p;
}

/* nbuckets must be above zero, because lookup and insert take a remainder by it. Returns null if
   the table itself cannot be allocated. */
struct table *new_table(struct table *outer, int nbuckets)
{
    struct table *t = (struct table *)malloc(sizeof *t);
    int i;
    if (t == 0)
        return 0;
    t->nbuckets = nbuckets;
    t->count = 0;
    t->outer = outer;
    t->buckets = (Entry **)malloc(nbuckets * sizeof(Entry *));
    /* malloc leaves memory unset, and lookup relies on null to end an empty chain. */
    for (i = 0; i < nbuckets; i++)
        t->buckets[i] = 0;
    return t;
}

/* Searches t and then each enclosing table, so an inner name hides an outer one. Null means that
   no scope has it. */
Entry *lookup(struct table *t, const char *name)
{
    stats.lookups++;
    for (; t != 0; t = t->outer) {
        /* The index is worked out again per table because bucket counts can differ, as with 31 and
           7 in main. */
        Entry *e = t->buckets[hash_text(name) % t->nbuckets];
        for (; e != 0; e = e->next) {
            stats.probes++;
            if (strcmp(e->name, name) == 0)
                return e;
        }
    }
    return 0;
}

/* Does not look for an existing entry. The new one goes to the head of its chain, so it hides an
   older one of the same name in this table. Returns null when allocation fails. */
Entry *insert(struct table *t, const char *name, enum kind kind, int line)
{
    hash_t h = hash_text(name) % t->nbuckets;
    Entry *e = (Entry *)malloc(sizeof(Entry));
    if (e == 0)
        return 0;
    e->name = save_text(name);
    e->kind = kind;
    e->used = 0;
    /* A label starts out undefined; the other kinds count as defined at once. */
    e->defined = kind != K_LABEL;
    e->level = 0;
    e->line = line;
    e->value.number = 0;
    e->next = t->buckets[h];
    t->buckets[h] = e;
    t->count++;
    stats.inserts++;
    return e;
}

static int by_name(const void *a, const void *b)
{
    /* The arguments point at list elements, which are themselves pointers, hence the double
       indirection. */
    const Entry *const *x = (const Entry *const *)a;
    const Entry *const *y = (const Entry *const *)b;
    return strcmp((*x)->name, (*y)->name);
}

static int by_line(const void *a, const void *b)
{
    const Entry *x = *(const Entry *const *)a;
    const Entry *y = *(const Entry *const *)b;
    return x->line - y->line;
}

/* An insertion sort, so that no library sort is needed. */
static void sort(void **v, int n, Compare cmp)
{
    int i, j;
    for (i = 1; i < n; i++) {
        void *key = v[i];
        /* Passes addresses because cmp expects pointers to elements. Equal elements are not moved,
           so entries with the same key keep their order. */
        for (j = i - 1; j >= 0 && cmp(&v[j], &key) > 0; j--)
            v[j + 1] = v[j];
        v[j + 1] = key;
    }
}

/* Gathers the entries of t alone, in bucket order and without enclosing scopes, and stops once max
   are stored. */
int collect(struct table *t, Entry **out, int max)
{
    int i, n = 0;
    for (i = 0; i < t->nbuckets; i++) {
        Entry *e;
        for (e = t->buckets[i]; e != 0 && n < max; e = e->next)
            out[n++] = e;
    }
    return n;
}

void report(struct table *t, int sorted_by_line)
{
    Entry *list[64];
    /* The list has room for 64 entries, so a larger table is reported only in part. */
    int n = collect(t, list, sizeof list / sizeof list[0]);
    int i;
    sort((void **)list, n, sorted_by_line ? by_line : by_name);
    for (i = 0; i < n; i++) {
        register Entry *e = list[i];
        printf("%-12s %-8s line %3d%s\n", e->name, kind_names[e->kind], e->line,
               e->used ? "" : " (unused)");
    }
}

/* Frees entries, buckets and the table, but not the names, which belong to the pool or the caller. */
void release(struct table *t)
{
    int i;
    for (i = 0; i < t->nbuckets; i++) {
        Entry *e = t->buckets[i], *next;
        for (; e != 0; e = next) {
            /* Must be read before the free, since e may not be touched afterwards. */
            next = e->next;
            free(e);
        }
    }
    free(t->buckets);
    free(t);
}

static struct {
    const char *name;
    enum kind kind;
} samples[] = {
    {"main", K_FUNCTION},
    {"argc", K_VARIABLE},
    {"argv", K_VARIABLE},
    {"size_t", K_TYPE},
    {"again", K_LABEL},
    {0, K_VARIABLE}
};

int main(int argc, char **argv)
{
    struct table *globals = new_table(0, 31);
    struct table *locals;
    Entry *e;
    int i;
    if (globals == 0)
        return 1;
    for (i = 0; samples[i].name != 0; i++)
        insert(globals, samples[i].name, samples[i].kind, 10 * (i + 1));
    locals = new_table(globals, 7);
    if (locals == 0)
        return 1;
    e = insert(locals, "argc", K_VARIABLE, 99);
    /* Starts at globals to reach the outer argc; from locals the search would find the new entry
       itself. */
    e->value.alias = lookup(globals, "argc");
    e->level = 2;
    /* main is not in locals, so the search goes on to globals and marks the entry there. */
    if ((e = lookup(locals, "main")) != 0)
        e->used = 1;
    if ((e = lookup(locals, "argv")) != 0) {
        e->used = 1;
        e->value.real = argc > 1 ? 2.5 : 0.5;
    }
    report(globals, 0);
    report(globals, 1);
    report(locals, 0);
    /* By now there have been 3 lookups and 6 inserts, five global and one local. */
    printf("%d lookups, %d probes, %d inserts, %s\n", stats.lookups, stats.probes,
           stats.inserts, argv[0]);
    /* The inner table goes first, so no table is left pointing at a freed outer one. */
    release(locals);
    release(globals);
    return 0;
}
