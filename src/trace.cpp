// Call tracing.  "-t" makes every function of the unit print its calls and
// returns through a printf-like function ("printf" unless "-t" names
// another): at entry its name, a call number counted per function and the
// values of its parameters, at each return the name, the number and the
// value returned.  Each print is an ordinary call tree built here: a format
// assembled at compile time in a growing buffer, and one argument tree per
// printed value.
#include "ansic.h"

namespace {

// The format being built, in the function arena; next points at the
// terminating null.  After each emitted call the pointers are cleared, so
// the next append starts a fresh buffer.
char *trace_format_start, *trace_format_next, *trace_format_end;

Tree *trace_arguments;     // ARG trees, last argument first, as call_tree expects
Tree *trace_effects;       // arguments that hold calls, to be evaluated first
Symbol *trace_call_number; // the local that holds the current call's number
Symbol *trace_null_string; // "(null)", printed for a null character pointer

void append_trace_format(const char *text) {
    for (;;) {
        if (trace_format_next == trace_format_end) {
            if (trace_format_next == nullptr) {
                trace_format_start = (char *)arena_allocate(80, ARENA_FUNC);
                trace_format_next = trace_format_start;
                trace_format_end = trace_format_start + 80;
            } else {
                long size = trace_format_end - trace_format_start;
                char *s = (char *)arena_allocate((unsigned long)(2 * size), ARENA_FUNC);
                memcpy(s, trace_format_start, (size_t)size);
                trace_format_next = s + (trace_format_next - trace_format_start);
                trace_format_start = s;
                trace_format_end = s + 2 * size;
            }
        }
        *trace_format_next = *text;
        if (*text++ == '\0')
            return;
        trace_format_next++;
    }
}

// The formats of integer values.  Signed values print in decimal.  A long
// long takes the conversion of the C type of its size: int, long or long
// long.
const char *signed_format(Type *ty) {
    if (ty == longlongtype && ty->size != inttype->size)
        return ty->size == longtype->size ? "%ld" : "%lld";
    return ty == longtype ? "%ld" : "%d";
}

const char *unsigned_format(Type *ty) {
    if (ty == unsignedlonglongtype && ty->size != unsignedtype->size)
        return ty->size == unsignedlongtype->size ? "0x%lx" : "0x%llx";
    return ty == unsignedlongtype ? "0x%lx" : "0x%x";
}

bool is_char_type(Type *ty) {
    ty = unqual(ty);
    if (ty->op == INT)
        return ty == chartype || ty == signedchartype;
    if (ty->op == UNSIGNED)
        return ty == chartype || ty == unsignedchartype;
    return false;
}

void add_trace_argument(Tree *e, Type *ty) {
    Tree *c = cast_tree(e, promote_type(ty));
    if (contains_call(c))
        trace_effects = trace_effects != nullptr ? new_tree(RIGHT, voidtype, trace_effects, c) : c;
    trace_arguments = new_tree(ARG + optype(type_suffix_code(c->type)), c->type, c, trace_arguments);
}

void trace_value(Tree *e, int depth) {
    Type *ty = unqual(e->type);
    if (ty->op == ENUM)
        // An enumeration prints as its integer type.
        ty = ty->type != nullptr ? unqual(ty->type) : inttype;
    switch (ty->op) {
    case FLOAT:
        append_trace_format(ty == longdoubletype ? "%Lg" : "%g");
        break;
    case INT:
        append_trace_format(is_char_type(ty) ? "'\\x%02x'" : signed_format(ty));
        break;
    case UNSIGNED:
        append_trace_format(is_char_type(ty) ? "'\\x%02x'" : unsigned_format(ty));
        break;
    case POINTER:
        if (is_char_type(ty->type)) {
            trace_value(cast_tree(e, unsignedtype), depth + 1);
            append_trace_format(" \"%.30s\"");
            if (trace_null_string == nullptr)
                trace_null_string = string_constant_symbol("(null)");
            // The text of "(null)" is viewed through e's own type, so that
            // both arms of the choice agree for every kind of character.
            Tree *null_text = cast_tree(decay_tree(symbol_tree(trace_null_string->u.c.loc)), ty);
            e = conditional_tree(e, e, null_text);
        } else {
            append_trace_format("(");
            append_trace_format(declarator_text(ty, ""));
            append_trace_format(")0x%x");
        }
        break;
    case STRUCT:
        append_trace_format("(");
        append_trace_format(declarator_text(ty, ""));
        append_trace_format("){");
        for (Field *q = struct_field_list(ty); q != nullptr; q = q->next_field) {
            append_trace_format(q->name);
            append_trace_format("=");
            trace_value(field_tree(address_tree(e), q->name), depth + 1);
            if (q->next_field != nullptr)
                append_trace_format(",");
        }
        append_trace_format("}");
        return;
    case UNION:
        append_trace_format("(");
        append_trace_format(declarator_text(ty, ""));
        append_trace_format("){...}");
        return;
    case ARRAY: {
        if (depth == 0 || ty->type->size <= 0) {
            append_trace_format(declarator_text(ty, ""));
            return;
        }
        Tree *p = decay_tree(e);
        int n = ty->size / ty->type->size;
        append_trace_format("{");
        for (int i = 0; i < n; i++) {
            Tree *q = add_tree(ADD, p, integer_constant_tree(i, inttype));
            Type *qty = unqual(q->type);
            Tree *element;
            if (qty->op == POINTER && isarray(qty->type))
                element = retype_tree(q, unqual(qty->type));
            else
                element = indirection_tree(q);
            if (i > 0)
                append_trace_format(",");
            trace_value(element, depth + 1);
        }
        append_trace_format("}");
        return;
    }
    default:
        // Only a member whose type an error has already rejected (a
        // function or void member) gets here: it prints as its type.
        append_trace_format(declarator_text(ty, ""));
        return;
    }
    add_trace_argument(e, ty);
}

void finish_trace_call(Symbol *fsym) {
    *trace_format_next = '\0';
    Symbol *s = string_constant_symbol(intern_c_string(trace_format_start));
    Tree *format = new_tree(ARGP, charptrtype, decay_tree(symbol_tree(s->u.c.loc)), nullptr);
    if (trace_arguments == nullptr)
        trace_arguments = format;
    else {
        Tree *q = trace_arguments;
        while (q->kids[1] != nullptr)
            q = q->kids[1];
        q->kids[1] = format;
    }
    Tree *args = trace_arguments;
    if (trace_effects != nullptr)
        args = new_tree(RIGHT, voidtype, trace_effects, args);
    flush_tree_to_code(call_tree(decay_tree(symbol_tree(fsym)), function_return_type(fsym->type),
                                 args, nullptr),
                       0, 0);
    trace_arguments = trace_effects = nullptr;
    trace_format_start = trace_format_next = trace_format_end = nullptr;
}

void trace_function_entry(void *datum, void *first, void *) {
    Symbol *fsym = (Symbol *)datum, *f = (Symbol *)first;
    Symbol *counter = new_generated_symbol(STATIC, inttype, GLOBAL);
    define_global_in_segment(counter, SEG_BSS);
    IR->space(counter->type->size);
    trace_call_number = new_generated_symbol(AUTO, inttype, level);
    add_local(trace_call_number);
    append_trace_format(f->name);
    append_trace_format("#");
    trace_value(symbol_assignment_tree(trace_call_number,
                                       compound_assignment_tree(INCREMENT, symbol_tree(counter),
                                                                integer_constant_tree(1, inttype))),
                0);
    append_trace_format("(");
    Symbol **params = f->u.fn.callee;
    for (int i = 0; params != nullptr && params[i] != nullptr; i++) {
        if (i > 0)
            append_trace_format(",");
        append_trace_format(params[i]->name);
        append_trace_format("=");
        trace_value(symbol_tree(params[i]), 0);
    }
    if (is_variadic(f->type))
        append_trace_format(",...");
    append_trace_format(") called\n");
    finish_trace_call(fsym);
}

void trace_return(void *datum, void *first, void *second) {
    Symbol *fsym = (Symbol *)datum, *f = (Symbol *)first;
    Tree *e = (Tree *)second;
    append_trace_format(f->name);
    append_trace_format("#");
    trace_value(symbol_tree(trace_call_number), 0);
    append_trace_format(" returned");
    if (unqual(function_return_type(f->type)) != voidtype && e != nullptr) {
        append_trace_format(" ");
        trace_value(e, 0);
    }
    append_trace_format("\n");
    finish_trace_call(fsym);
}

}  // namespace

void tracing_option(const char *arg) {
    if (strncmp(arg, "-t", 2) != 0 || strchr(arg, '=') != nullptr)
        return;
    const char *name = arg[2] != '\0' ? arg + 2 : "printf";
    Symbol *fsym = make_named_symbol(
        EXTERN, name,
        make_function_type(inttype, pointer_type(qualify_type(CONST, chartype)), voidtype, nullptr));
    fsym->defined = 0;
    attach_event_hook(trace_function_entry, fsym, &events.function_entry);
    attach_event_hook(trace_return, fsym, &events.return_stmt);
}
