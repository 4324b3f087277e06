/* A small profiling run time for the tests, built by gcc -m32 and linked
   with programs that ansic compiled with "-b" or "-C" for x86/linux.

   Every function calls _prologue(its record, its unit's record) on entry
   and _epilogue(its record) at each return; with "-b" every call site
   first stores the address of its caller record into _caller.  The run
   time counts the calls of each function per caller and, at exit, appends
   one block per unit to "prof.out" in the format the compiler reads back
   with "-a": the unit's file names, one entry per function and caller,
   and the count of every execution point.

   The records, as ansic lays them out on a 32-bit little-endian target:
     function record: link to the unit's previous record, a null pointer,
       the function's name, the packed position of its "{";
     caller record: the call's file name, the calling function's name, the
       packed position of the call (file bits 0);
     unit record: a link for the run time, the number of points, the
       counter array, the coordinate table, the file-name table (null
       ended), the unit's last function record.
   A packed position holds the line in bits 0-15, the column in 16-25 and
   the file's 1-based index in the unit's table in 26-31. */
#include <stdio.h>
#include <stdlib.h>

struct function_record {
    struct function_record *link;
    void *unused;
    const char *name;
    unsigned pos;
};

struct caller_record {
    const char *file;
    const char *function;
    unsigned pos;
};

struct unit_record {
    struct unit_record *link;
    int npoints;
    int *counters;
    unsigned *coordinates;
    const char **files;
    struct function_record *functions;
};

void *_caller;

/* The calls counted so far: one entry per function and caller record. */
enum { MAX_CALLS = 1000 };
static struct {
    struct function_record *callee;
    struct caller_record *caller;
    int count;
} calls[MAX_CALLS];
static int ncalls;

/* The units seen, each linked once; the last one links to itself. */
static struct unit_record *units;

static unsigned line_of(unsigned pos) { return pos & 0xffff; }
static unsigned column_of(unsigned pos) { return (pos >> 16) & 0x3ff; }
static unsigned file_of(unsigned pos) { return pos >> 26; }

static void write_unit(FILE *f, struct unit_record *u) {
    struct function_record *r;
    int nfiles = 0, nentries = 0, i;
    while (u->files[nfiles] != 0)
        nfiles++;
    fprintf(f, "%d\n", nfiles);
    for (i = 0; i < nfiles; i++)
        fprintf(f, "%s\n", u->files[i]);
    /* Functions whose position names no file cannot be written. */
    for (i = 0; i < ncalls; i++)
        for (r = u->functions; r != 0; r = r->link)
            if (calls[i].callee == r && file_of(r->pos) != 0)
                nentries++;
    fprintf(f, "%d\n", nentries);
    for (r = u->functions; r != 0; r = r->link)
        for (i = 0; i < ncalls; i++) {
            struct caller_record *c = calls[i].caller;
            if (calls[i].callee != r || file_of(r->pos) == 0)
                continue;
            fprintf(f, "%s %u %u %u %d ", r->name, file_of(r->pos), column_of(r->pos),
                    line_of(r->pos), calls[i].count);
            if (c != 0 && c->function != 0 && c->file != 0)
                fprintf(f, "%s %s %u %u\n", c->function, c->file, column_of(c->pos),
                        line_of(c->pos));
            else
                fprintf(f, "? ? 0 0\n");
        }
    fprintf(f, "%d\n", u->npoints);
    for (i = 0; i < u->npoints; i++) {
        unsigned pos = u->coordinates[i];
        fprintf(f, "%u %u %u %d\n", file_of(pos), column_of(pos), line_of(pos),
                u->counters != 0 ? u->counters[i] : 0);
    }
}

static void write_profile(void) {
    struct unit_record *u;
    FILE *f = fopen("prof.out", "a");
    if (f == 0) {
        perror("prof.out");
        return;
    }
    for (u = units; u != 0; u = u->link == u ? 0 : u->link)
        write_unit(f, u);
    fclose(f);
}

int _prologue(void *function, void *unit) {
    struct function_record *r = function;
    struct unit_record *u = unit;
    struct caller_record *c = _caller;
    int i;
    _caller = 0;
    if (u->link == 0) {
        if (units == 0)
            atexit(write_profile);
        u->link = units != 0 ? units : u;
        units = u;
    }
    for (i = 0; i < ncalls; i++)
        if (calls[i].callee == r && calls[i].caller == c)
            break;
    if (i == ncalls) {
        if (ncalls == MAX_CALLS) {
            fprintf(stderr, "profrt: too many callers\n");
            exit(2);
        }
        calls[ncalls].callee = r;
        calls[ncalls].caller = c;
        ncalls++;
    }
    calls[i].count++;
    return 0;
}

int _epilogue(void *function) {
    (void)function;
    return 0;
}
