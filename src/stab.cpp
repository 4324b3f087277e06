// The stabs writer: debugging information as ".stabs", ".stabn" and
// ".stabd" directives, for the records that place these operations in
// their debug slots.  It describes the compilation directory and file, the
// source lines and the files they come from, block scopes, functions,
// variables and parameters, and every type they use.
//
// Types are numbered on first need.  A type's number, its visit mark and
// whether its description has been written live in the type's `x`, so each
// type is described once per translation unit and a qualified type shares
// the number of its unqualified type.  A named structure, union or
// enumeration met inside another type is described on a line of its own
// before the enclosing type, which then refers to it by number only.  A
// description that grows long is continued on further ".stabs" lines; the
// column is an estimate that serves only to decide where to break.
//
// Line and block stabs take one of two forms: on sparc/sun, ".stabd" lines
// relative to the current location; elsewhere ".stabn" lines whose value
// is a fresh label's distance from the start of the current function,
// followed by that label.
#include "ansic.h"

#include <cctype>
#include <unistd.h>

const char *stablabelprefix = "L";

namespace {

// Stab type codes.
enum {
    N_GSYM = 0x20,   // a global or external variable
    N_FUN = 0x24,    // a function
    N_STSYM = 0x26,  // a static variable in initialized data
    N_LCSYM = 0x28,  // a static variable in uninitialized data
    N_OPT = 0x3c,    // the compiler marker
    N_RSYM = 0x40,   // a register variable or parameter
    N_SLINE = 0x44,  // a source line
    N_SO = 0x64,     // the directory, the main file, the end of the text
    N_LSYM = 0x80,   // a local variable in memory; types and typedefs
    N_SOL = 0x84,    // an included source file
    N_PSYM = 0xa0,   // a parameter in memory
    N_LBRAC = 0xc0,  // block begin
    N_RBRAC = 0xe0   // block end
};

// x.mark of a structure or union whose description so far is only a cross
// reference by name, written while it was incomplete.
constexpr int MARK_CROSSREF = 2;

// The file of the last file stab; interned, so compared by identity.
const char *stab_file;
// The last type number given.
int type_counter;
bool too_many_types;
// Set at the end of the unit, once the end-of-text stab is written.
bool finished;

int stabtypebody(Type *ty, int depth, int column);
void stabtypeonce(Type *ty);

// Names that begin with a digit are the generated names of anonymous tags.
bool named_tag(Type *ty) {
    const char *name = ty->u.sym->name;
    return name != nullptr && !isdigit((unsigned char)name[0]);
}

bool struct_defined(Type *ty) { return ty->u.sym != nullptr && ty->u.sym->defined; }

// Whether ty's description is written.  A structure written as a cross
// reference while it was incomplete counts as written only while it stays
// incomplete, so that its members are described once they are known.
bool type_written(Type *ty) {
    return ty->x.emitted &&
           !(ty->x.mark == MARK_CROSSREF && (ty->op == STRUCT || ty->op == UNION) &&
             struct_defined(ty));
}

// Type numbers are 16 bits; a unit with more types than that gets an
// error, and its remaining types share the last number.
void next_type_number(Type *ty) {
    if (ty->x.number != 0)
        return;
    if (type_counter == 32767) {
        if (!too_many_types)
            report_error("more than 32767 types for debugging information\n");
        too_many_types = true;
        ty->x.number = 32767;
        return;
    }
    ty->x.number = (short)++type_counter;
}

// Writes the name of a source file or directory inside a stab string.
// Names from line control lines keep their C escapes, which the assembler
// reads the same way; a backslash left over at the end is doubled, so that
// it cannot swallow the closing quote.  Raw names (the working directory)
// get their quotes and backslashes escaped.  Control characters are
// written as octal escapes in both.
void put_stab_name(const char *s, bool raw) {
    for (; *s; s++) {
        unsigned char c = (unsigned char)*s;
        if (c < 32 || c == 127)
            print_to_output("\\%o%o%o", c >> 6, (c >> 3) & 7, c & 7);
        else if (raw && (c == '"' || c == '\\'))
            print_to_output("\\%c", c);
        else if (c == '\\' && s[1] != 0) {
            print_to_output("\\%c", s[1]);
            s++;
        } else if (c == '\\')
            print_to_output("\\\\");
        else
            print_to_output("%c", c);
    }
}

const char *text_or_zero(const char *s) { return s != nullptr ? s : "0"; }

// A line or block stab with the given code and value, in the form of the
// selected record.
void position_stab(int code, int value) {
    if (IR == &sparcsunIR)
        print_to_output(".stabd 0x%x,0,%d\n", code, value);
    else {
        int lab = reserve_label_numbers(1);
        assert(current_function);
        print_to_output(".stabn 0x%x,0,%d,%s%d-%s\n", code, value, stablabelprefix, lab,
                        text_or_zero(current_function->x.name));
        print_to_output("%s%d:\n", stablabelprefix, lab);
    }
}

// The continuation of a long type description: the stab string ends with
// a backslash and a new ".stabs" string begins.
void continue_stab(void) { print_to_output("\\\\\",%d,0,0,0\n.stabs \"", N_LSYM); }

// Numbers ty and the types it refers to, writing at once the description
// of each named structure, union or enumeration found below the top, so
// that it precedes the description of the type that holds it.
void numbertypes(Type *ty, int depth) {
    if (ty->x.mark || ty->x.number)
        return;
    ty->x.mark = 1;
    switch (ty->op) {
    case FLOAT:
    case INT:
    case UNSIGNED:
    case VOID:
        break;
    case POINTER:
    case FUNCTION:
    case ARRAY:
        numbertypes(ty->type, depth + 1);
        break;
    case STRUCT:
    case UNION:
        for (Field *f = ty->u.sym->u.s.fields; f != nullptr; f = f->next_field)
            numbertypes(f->type, depth + 1);
        [[fallthrough]];
    case ENUM:
        next_type_number(ty);
        if (depth > 0 && named_tag(ty))
            stabtypeonce(ty);
        break;
    case CONST:
    case VOLATILE:
    case CONST + VOLATILE:
        numbertypes(ty->type, depth);
        ty->x.number = ty->type->x.number;
        break;
    default:
        assert(0);
    }
}

// Writes the ".stabs" line that describes ty, unless it is written.
void stabtypeonce(Type *ty) {
    if (isqual(ty))
        ty = ty->type;
    if (type_written(ty))
        return;
    print_to_output(".stabs \"");
    int column = 8;
    if (ty->op != FUNCTION && ty->op != ARRAY && ty->op != POINTER && ty->u.sym != nullptr &&
        ty->u.sym->name != nullptr) {
        print_to_output("%s", ty->u.sym->name);
        column += (int)strlen(ty->u.sym->name);
    }
    bool tagged = ty->op == STRUCT || ty->op == UNION || ty->op == ENUM;
    print_to_output(":%c", tagged ? 'T' : 't');
    stabtypebody(ty, 0, column + 2);
    print_to_output("\",%d,0,0,0\n", N_LSYM);
}

// The bit offset of a bit field within its structure.
long long bit_offset(Field *f) {
    int within = IR->little_endian ? f->bit_pos - 1
                                   : 8 * f->type->size - f->bit_width - (f->bit_pos - 1);
    return 8LL * f->offset + within;
}

// A member's bit offset and width, ",OFFSET,WIDTH;".  Bit counts of large
// structures exceed an int.
void member_bits(long long offset, long long width) {
    char text[64];
    snprintf(text, sizeof text, ",%lld,%lld;", offset, width);
    print_to_output("%s", text);
}

int struct_body(Type *ty, int depth, int column) {
    print_to_output("=%c%d", ty->op == STRUCT ? 's' : 'u', ty->size);
    column += 8;
    for (Field *f = ty->u.sym->u.s.fields; f != nullptr; f = f->next_field) {
        column++;
        if (f->name != nullptr && !isdigit((unsigned char)f->name[0])) {
            print_to_output("%s:", f->name);
            column += (int)strlen(f->name);
        } else
            print_to_output(":");
        column = stabtypebody(f->type, depth + 1, column);
        if (f->bit_width != 0)
            member_bits(bit_offset(f), f->bit_width);
        else
            member_bits(8LL * f->offset, 8LL * f->type->size);
        column += 9;
        if (column >= 80 && f->next_field != nullptr) {
            continue_stab();
            column = 8;
        }
    }
    column++;
    print_to_output(";");
    return column;
}

int enum_body(Type *ty, int column) {
    print_to_output("=e");
    column += 5;
    Symbol **consts = ty->u.sym->u.enum_consts;
    for (int i = 0; consts != nullptr && consts[i] != nullptr; i++) {
        print_to_output("%s:%d,", consts[i]->name, consts[i]->u.enum_value);
        column += (int)strlen(consts[i]->name) + 3;
        if (column >= 80 && consts[i + 1] != nullptr) {
            continue_stab();
            column = 8;
        }
    }
    print_to_output(";");
    return column + 1;
}

// Writes a reference to ty, its number, followed by its definition when it
// is not written yet, and returns the new column.
int stabtypebody(Type *ty, int depth, int column) {
    if (isqual(ty)) {
        int c = stabtypebody(ty->type, depth, column);
        ty->x.number = ty->type->x.number;
        ty->x.emitted = 1;
        return c;
    }
    next_type_number(ty);
    print_to_output("%d", ty->x.number);
    if (type_written(ty))
        return column + 3;
    ty->x.emitted = 1;
    Symbol *range = ty->u.sym;
    switch (ty->op) {
    case FLOAT:
        print_to_output("=r1;%d;0;", ty->size);
        return column + 11;
    case INT:
        if (ty == chartype) {
            print_to_output("=r%d;%d;%d;", ty->x.number, (int)range->u.range.min.ival,
                            (int)range->u.range.max.ival);
            return column + 3 + (int)(ty->size * 4.816 + 7);
        }
        print_to_output("=r1;%L;%L;", range->u.range.min.ival, range->u.range.max.ival);
        return column + 3 + (int)(ty->size * 4.816 + 6);
    case UNSIGNED:
        if (ty == chartype) {
            print_to_output("=r%d;0;%u;", ty->x.number, (unsigned)range->u.range.max.uval);
            return column + 3 + (int)(ty->size * 2.408 + 8);
        }
        print_to_output("=r1;0;%Q;", range->u.range.max.uval);
        return column + 3 + (int)(ty->size * 2.408 + 5);
    case POINTER:
        print_to_output("=*");
        return stabtypebody(ty->type, depth + 1, column + 5);
    case FUNCTION:
        print_to_output("=f");
        return stabtypebody(ty->type, depth + 1, column + 5);
    case ARRAY:
        if (ty->size > 0 && ty->type->size > 0) {
            print_to_output("=ar1;0;%d;", ty->size / ty->type->size - 1);
            return stabtypebody(ty->type, depth + 1, column + 14);
        }
        print_to_output("=ar1;0;-1;");
        return stabtypebody(ty->type, depth + 1, column + 13);
    case VOID:
        print_to_output("=%d", ty->x.number);
        return column + 7;
    case STRUCT:
    case UNION:
        if (!struct_defined(ty)) {
            const char *name = text_or_zero(ty->u.sym != nullptr ? ty->u.sym->name : nullptr);
            print_to_output("=x%c%s:", ty->op == STRUCT ? 's' : 'u', name);
            ty->x.mark = MARK_CROSSREF;
            return column + (int)strlen(name) + 7;
        }
        if (ty->x.mark == MARK_CROSSREF)
            ty->x.mark = 1;
        if (depth > 0 && named_tag(ty)) {
            ty->x.emitted = 0;
            return column + 3;
        }
        return struct_body(ty, depth, column);
    case ENUM:
        if (depth > 0 && named_tag(ty)) {
            ty->x.emitted = 0;
            return column + 3;
        }
        return enum_body(ty, column);
    default:
        assert(0);
        return column + 3;
    }
}

// Returns ty's type number, numbering ty and writing its description when
// needed.
int stabtypeno(Type *ty) {
    numbertypes(ty, 0);
    stabtypeonce(ty);
    if (isqual(ty)) {
        ty->x.number = ty->type->x.number;
        ty->x.emitted = 1;
    }
    return ty->x.number;
}

// Writes the stab of p, a variable of type ty in segment seg, or a function.
void symbol_stab(Symbol *p, Type *ty, int seg) {
    const char *name = text_or_zero(p->name);
    const char *xname = text_or_zero(p->x.name);
    if (isfunc(ty)) {
        print_to_output(".stabs \"%s:%c%d\",%d,0,0,%s\n", name, p->sclass == STATIC ? 'f' : 'F',
                        stabtypeno(function_return_type(ty)), N_FUN, xname);
        return;
    }
    int tc, sz = ty->size;
    // A structure passed by address is described as the structure; after
    // a redeclaration error the parameter may have another type.
    if (!IR->wants_argb && p->scope == PARAM && p->structarg && isptr(ty) && isstruct(ty->type)) {
        tc = stabtypeno(ty->type);
        sz = ty->type->size;
    } else
        tc = stabtypeno(ty);
    int code;
    if ((p->sclass == AUTO && p->scope == GLOBAL) || p->sclass == EXTERN) {
        print_to_output(".stabs \"%s:G", name);
        code = N_GSYM;
    } else if (p->sclass == STATIC) {
        print_to_output(".stabs \"%s:%c%d\",%d,0,0,%s\n", name, p->scope == GLOBAL ? 'S' : 'V', tc,
                        seg == SEG_BSS ? N_LCSYM : N_STSYM, xname);
        return;
    } else if (p->sclass == REGISTER) {
        if (p->x.regnode != nullptr) {
            int regno = p->x.regnode->number + (p->x.regnode->set == FPREG ? 32 : 0);
            print_to_output(".stabs \"%s:%c%d\",%d,0,", name, p->scope == PARAM ? 'P' : 'r', tc,
                            N_RSYM);
            print_to_output("%d,%d\n", sz, regno);
        }
        return;
    } else if (p->scope == PARAM) {
        print_to_output(".stabs \"%s:p", name);
        code = N_PSYM;
    } else if (p->scope >= LOCAL) {
        print_to_output(".stabs \"%s:", name);
        code = N_LSYM;
    } else {
        assert(0);
        return;
    }
    print_to_output("%d\",%d,0,0,%s\n", tc, code,
                    p->scope < PARAM || p->sclass == EXTERN ? "0" : xname);
}

void describe_global_type(Symbol *p, void *) { stabtypename(p); }

// The front end defines the variables of tentative definitions after the
// end-of-text stab, where a debugger no longer reads their stabs, so the
// end describes them itself, with the type and segment that they get.
void describe_tentative(Symbol *p, void *) {
    if (p->defined || isfunc(p->type) || (p->sclass != AUTO && p->sclass != STATIC) ||
        p->generated || p->computed)
        return;
    Type *ty = p->type;
    if (isarray(ty) && ty->size == 0 && ty->type->size > 0)
        ty = array_type(ty->type, 1, 0);
    if (ty->size > 0)
        symbol_stab(p, ty, SEG_BSS);
}

}  // namespace

void stabstart(const char *file, int, char *[]) {
    print_to_output(".stabs \"mox4_compiled.\",0x%x,0,0,0\n", N_OPT);
    if (file != nullptr && *file) {
        char dir[1024];
        if (getcwd(dir, sizeof dir) != nullptr) {
            print_to_output(".stabs \"");
            put_stab_name(dir, true);
            print_to_output("/\",0x%x,0,3,%stext0\n", N_SO, stablabelprefix);
        }
        print_to_output(".stabs \"");
        put_stab_name(file, false);
        print_to_output("\",0x%x,0,3,%stext0\n", N_SO, stablabelprefix);
        switch_segment(SEG_CODE);
        print_to_output("%stext0:\n", stablabelprefix);
        stab_file = file;
    }
    Type *const basic[] = {inttype,          chartype,         doubletype,
                           floattype,        longdoubletype,   longtype,
                           longlongtype,     shorttype,        signedchartype,
                           unsignedchartype, unsignedlongtype, unsignedlonglongtype,
                           unsignedshorttype, unsignedtype,    voidtype};
    for (Type *ty : basic)
        stabtypeno(ty);
    for_each_symbol_at_level(types_table, GLOBAL, describe_global_type, nullptr);
}

void stabsrcline(SourcePos *pos) {
    if (pos->file != nullptr && pos->file != stab_file) {
        int lab = reserve_label_numbers(1);
        print_to_output(".stabs \"");
        put_stab_name(pos->file, false);
        print_to_output("\",0x%x,0,0,%s%d\n", N_SOL, stablabelprefix, lab);
        print_to_output("%s%d:\n", stablabelprefix, lab);
        stab_file = pos->file;
    }
    position_stab(N_SLINE, (int)pos->line);
}

void stabscope(int brace, int lev, Symbol *symbols[]) {
    if (brace == '{')
        for (int i = 0; symbols != nullptr && symbols[i] != nullptr; i++)
            stabdecl(symbols[i]);
    position_stab(brace == '{' ? N_LBRAC : N_RBRAC, lev);
}

void stabdecl(Symbol *p) {
    if (p->generated || p->computed || finished)
        return;
    symbol_stab(p, p->type, p->u.seg);
}

void stabtypename(Symbol *p) {
    if (p->type == nullptr)
        return;
    if (p->sclass == 0)
        stabtypeno(p->type);
    else if (p->sclass == TYPEDEF)
        print_to_output(".stabs \"%s:t%d\",%d,0,0,0\n", text_or_zero(p->name),
                        stabtypeno(p->type), N_LSYM);
}

void stabfinish(SourcePos *, Symbol *, SourcePos *[], Symbol *[], void *) {
    if (debug_level > 0)
        for_each_symbol_at_level(identifiers_table, GLOBAL, describe_tentative, nullptr);
    finished = true;
    switch_segment(SEG_CODE);
    print_to_output(".stabs \"\", %d, 0, 0,%setext\n", N_SO, stablabelprefix);
    print_to_output("%setext:\n", stablabelprefix);
}
