// Profiling instrumentation.  "-C" makes every function call "_prologue" at
// entry and "_epilogue" at each return, with a record per function; "-b"
// adds a caller record stored into "_caller" before each call and a counter
// per execution point.  The options attach hooks to the parser's event
// lists: the hooks add statements and rewrite trees of the function being
// compiled, and emit the records as static data through the target's data
// operations, the unit's tables last.  The run-time routines behind the
// three names read the records and tables; only their layouts are fixed
// here.  "-a" reads the counts of an earlier run back (profio.cpp).
#include "ansic.h"

int profile_calls = -1;
int point_count = 0;

namespace {

// The packed positions of the execution points, 200 to a block.
constexpr int POINTS_PER_BLOCK = 200;

struct PointBlock {
    int count;
    unsigned points[POINTS_PER_BLOCK];
};

Symbol *unit_record;           // the unit's record, and the datum of the function hooks
Symbol *point_counters;        // the counter array ("-b" only)
List *point_blocks;            // PointBlock, in point order
List *profile_files;           // string constants of the file names, by index
Symbol *function_record;       // the current function's record
Symbol *last_function_record;  // the record emitted last
Symbol *caller_symbol, *prologue_symbol, *epilogue_symbol;

// The last file name looked up and its index, which saves the walk of
// profile_files for the run of points in one file.
const char *last_index_name;
int last_index;

// A source position as one word, laid out as the bit fields {line: 16,
// column: 10, file index: 6} of a structure on the target; each part is
// cut to its field.
unsigned pack_position(unsigned line, unsigned column, int file_index) {
    unsigned l = line & 0xffffu, c = column & 0x3ffu, f = (unsigned)file_index & 0x3fu;
    if (IR->little_endian)
        return l | c << 16 | f << 26;
    return l << 16 | c << 6 | f;
}

void define_unsigned(unsigned word) {
    Value v;
    memset(&v, 0, sizeof v);
    v.uval = word;
    IR->defconst(U, unsignedtype->size, v);
}

// The static copy of the string constant that holds text.
Symbol *string_copy(const char *text) {
    return string_constant_symbol(text)->u.c.loc;
}

// The address of a static array, as its first element's pointer.
Tree *address_of(Symbol *p) {
    return decay_tree(symbol_tree(p));
}

Symbol *external_function(Symbol **cache, const char *name, Type *ty) {
    if (*cache == nullptr) {
        *cache = make_named_symbol(EXTERN, name, ty);
        (*cache)->defined = 0;
    }
    return *cache;
}

void profile_function_entry(void *, void *, void *) {
    function_record = new_generated_symbol(STATIC, array_type(voidptrtype, 4, 0), GLOBAL);
    Symbol *p = external_function(&prologue_symbol, "_prologue",
                                  make_function_type(inttype, voidptrtype, voidptrtype, nullptr));
    flush_tree_to_code(named_call_tree(p, voidtype, address_of(function_record),
                                       address_of(unit_record), nullptr),
                       0, 0);
}

void profile_return(void *, void *, void *) {
    Symbol *p = external_function(&epilogue_symbol, "_epilogue",
                                  make_function_type(inttype, voidptrtype, nullptr));
    flush_tree_to_code(named_call_tree(p, voidtype, address_of(function_record), nullptr), 0, 0);
}

void profile_function_exit(void *, void *first, void *) {
    Symbol *f = (Symbol *)first;
    define_global_in_segment(function_record, SEG_DATA);
    define_pointer(last_function_record);
    define_pointer(nullptr);
    define_pointer(string_copy(f->name));
    SourcePos *pos = &f->u.fn.pos;
    define_unsigned(pack_position(pos->line, pos->column, profile_file_index(pos->file)));
    pad_to_alignment(3 * voidptrtype->size + unsignedtype->size, function_record->type->align);
    last_function_record = function_record;
}

void profile_call_site(void *, void *first, void *second) {
    SourcePos *src = (SourcePos *)first;
    Tree **e = (Tree **)second;
    Type *rty = array_type(voidptrtype, 0, 0);
    Symbol *record = new_generated_symbol(STATIC, rty, GLOBAL);
    define_global_in_segment(record, SEG_LIT);
    define_pointer(src->file != nullptr ? string_copy(src->file) : nullptr);
    // A call outside any function (in a sizeof at file scope, say) has no
    // function to name.
    define_pointer(current_function != nullptr ? string_copy(current_function->name) : nullptr);
    // The record names its file itself, so the index bits stay 0.
    define_unsigned(pack_position(src->line, src->column, 0));
    pad_to_alignment(unsignedtype->size + 2 * voidptrtype->size, rty->align);
    if (caller_symbol == nullptr) {
        caller_symbol = make_named_symbol(EXTERN, "_caller", pointer_type(voidptrtype));
        caller_symbol->defined = 0;
    }
    Tree **pp = e;
    for (Tree *t = *pp; generic(t->op) != CALL; t = *pp) {
        assert(t->op == RIGHT || !t->kids[1]);
        pp = &t->kids[0];
        assert(*pp);
    }
    Tree *t = *pp;
    assert(generic(t->op) == CALL);
    Tree *f = t->kids[0];
    Tree *a = symbol_assignment_tree(caller_symbol, symbol_tree(record));
    *pp = new_tree(t->op, t->type, new_tree(RIGHT, f->type, f, new_tree(RIGHT, f->type, a, f)),
                   t->kids[1]);
}

void profile_exec_point(void *datum, void *first, void *second) {
    SourcePos *src = (SourcePos *)first;
    Tree **e = (Tree **)second;
    if (constant_required != 0)
        return;
    PointBlock *b = (PointBlock *)point_blocks->item;
    if (b->count == POINTS_PER_BLOCK) {
        b = arena_new<PointBlock>(ARENA_PERM);
        point_blocks = list_append(b, point_blocks);
    }
    b->points[b->count++] = pack_position(src->line, src->column, profile_file_index(src->file));
    int n = point_count++;
    Tree *counter = indirection_tree(add_tree(ADD, decay_tree(symbol_tree((Symbol *)datum)),
                                              integer_constant_tree(n, inttype)));
    Tree *increment =
        compound_assignment_tree('+', counter, integer_constant_tree(1, inttype));
    if (*e != nullptr)
        *e = new_tree(RIGHT, (*e)->type, increment, *e);
    else
        *e = increment;
}

void profile_unit_end(void *datum, void *, void *) {
    int n = point_count;
    if (point_counters == nullptr && datum == nullptr)
        return;
    if (point_counters != nullptr) {
        if (n == 0)
            n = 1;
        point_counters->type = array_type(inttype, n, 0);
        define_global_in_segment(point_counters, SEG_BSS);
        IR->space(point_counters->type->size);
    }
    // The file-name table: element i-1 names the file of index i.
    Symbol *files = new_generated_symbol(STATIC, array_type(charptrtype, 1, 0), GLOBAL);
    define_global_in_segment(files, SEG_LIT);
    Symbol **names = (Symbol **)list_to_vector(&profile_files, ARENA_PERM);
    for (int i = 0; names[i] != nullptr; i++)
        define_pointer(names[i]->u.c.loc);
    define_pointer(nullptr);
    last_index_name = nullptr;
    // The coordinate table: every point's position in point order, a zero
    // word for each point counted but not recorded, and a zero terminator.
    Symbol *coordinates = new_generated_symbol(STATIC, array_type(unsignedtype, n, 0), GLOBAL);
    define_global_in_segment(coordinates, SEG_LIT);
    PointBlock **blocks = (PointBlock **)list_to_vector(&point_blocks, ARENA_PERM);
    int recorded = 0;
    for (int i = 0; blocks[i] != nullptr; i++)
        for (int j = 0; j < blocks[i]->count; j++, recorded++)
            define_unsigned(blocks[i]->points[j]);
    if (n > recorded)
        IR->space((n - recorded) * unsignedtype->size);
    define_unsigned(0);
    // The unit record.
    Symbol *unit = (Symbol *)datum;
    define_global_in_segment(unit, SEG_DATA);
    define_pointer(nullptr);
    Value v;
    memset(&v, 0, sizeof v);
    v.uval = (unsigned)n;
    IR->defconst(U, inttype->size, v);
    pad_to_alignment(voidptrtype->size + inttype->size, unit->type->align);
    define_pointer(point_counters);
    define_pointer(coordinates);
    define_pointer(files);
    define_pointer(last_function_record);
}

}  // namespace

int profile_file_index(const char *name) {
    if (name == nullptr)
        return 0;
    if (name == last_index_name)
        return last_index;
    int n = 0;
    if (profile_files != nullptr) {
        List *lp = profile_files;
        do {
            lp = lp->next;
            n++;
            if (((Symbol *)lp->item)->u.c.value.pval == name) {
                last_index_name = name;
                last_index = n;
                return n;
            }
        } while (lp != profile_files);
    }
    profile_files = list_append(string_constant_symbol(name), profile_files);
    last_index_name = name;
    last_index = n + 1;
    return n + 1;
}

int pad_to_alignment(int n, int align) {
    if (align > 1 && n % align != 0) {
        IR->space(align - n % align);
        n = roundup(n, align);
    }
    return n;
}

void profiling_option(const char *arg) {
    if (strncmp(arg, "-a", 2) == 0) {
        if (profile_calls == -1) {
            const char *name = arg[2] != '\0' ? arg + 2 : "prof.out";
            if (read_profile_file(name) > 0)
                profile_calls = 0;
        }
    } else if ((strcmp(arg, "-b") == 0 || strcmp(arg, "-C") == 0) && unit_record == nullptr) {
        unit_record = new_generated_symbol(STATIC, array_type(voidptrtype, 0, 0), GLOBAL);
        attach_event_hook(profile_function_entry, unit_record, &events.function_entry);
        attach_event_hook(profile_return, unit_record, &events.return_stmt);
        attach_event_hook(profile_function_exit, unit_record, &events.function_exit);
        attach_event_hook(profile_unit_end, unit_record, &events.unit_end);
        if (strcmp(arg, "-b") == 0) {
            point_counters = new_generated_symbol(STATIC, array_type(inttype, 0, 0), GLOBAL);
            point_blocks = list_append(arena_new<PointBlock>(ARENA_PERM), point_blocks);
            attach_event_hook(profile_call_site, point_counters, &events.call_site);
            attach_event_hook(profile_exec_point, point_counters, &events.exec_point);
        }
    }
}
