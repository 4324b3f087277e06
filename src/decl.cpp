// Declarations: the top of the parser.  The translation unit is a sequence
// of external declarations; each declaration is a list of specifiers and a
// list of declarators.  A declarator is parsed first into a short list of
// Type-shaped nodes in the statement arena, outermost first, and only then
// applied to the base type, so that "*p[3]" and "(*p)[3]" come out right
// without backtracking.  What a declared name becomes is decided by the
// declarer handed to parse_declaration: a file-scope symbol, a block-scope
// symbol or an old-style parameter.  Data is announced to the target as
// soon as it is parsed; the end of the unit adds the imports, the tentative
// definitions and the literal pool.
//
// Structures and unions are laid out here from the target's metrics.  The
// layout computes in 64-bit arithmetic and tests every step against the
// largest int of the target, so that no input, however large its arrays or
// bit fields, can overflow the host's int.
#include "ansic.h"

#include <climits>

List *autos;
List *registers;
int nregs;

namespace {

// The number of file-scope names with external linkage, for the limit of
// 511 that "-A -A" checks.
int nexternals;

// The nesting of parameter lists and member lists now being parsed; their
// parsers recurse through declarators and specifiers, so the depth is
// bounded to keep the host's stack.
int declaration_depth;
constexpr int MAX_DECLARATION_DEPTH = 10000;

void enter_nested_declaration() {
    if (++declaration_depth > MAX_DECLARATION_DEPTH) {
        report_error("declarations nested too deeply\n");
        exit(1);
    }
}

// The recovery sets, as strings of token kinds.
const char declaration_follow[] = {KIND_TYPE, KIND_SCLASS, KIND_EXPR, 0};
const char parameter_follow[] = {KIND_TYPE, KIND_SCLASS, KIND_STMT, ')', 0};
const char struct_follow[] = {KIND_STMT, ',', 0};
const char member_follow[] = {KIND_TYPE, KIND_STMT, '}', 0};
const char enum_follow[] = {KIND_STMT, 0};

// The empty tag of anonymous structures, unions and enumerations.
const char *empty_tag() {
    static const char *tag;
    if (tag == nullptr)
        tag = intern_c_string("");
    return tag;
}

bool is_type_name_start() {
    return token_kinds[t & 0177] == KIND_TYPE ||
           (t == IDENTIFIER && tsym != nullptr && tsym->sclass == TYPEDEF);
}

bool is_storage_class() {
    return token_kinds[t & 0177] == KIND_SCLASS;
}

// A generated name: the decimal text of a fresh label number, which always
// begins with a digit 1 to 9.
const char *generated_name() {
    return intern_decimal(reserve_label_numbers(1));
}

bool is_generated_name(const char *name) {
    return name[0] >= '1' && name[0] <= '9';
}

// The one symbol that ends the parameter vector of a variadic prototype.
Symbol *ellipsis_marker() {
    static Symbol marker;
    static bool made;
    if (!made) {
        made = true;
        marker.type = voidtype;
        marker.defined = 1;
    }
    return &marker;
}

// Enters the scope of a parameter list: parameters of a file-scope
// declarator live at PARAM, those of a declarator inside a function body
// two levels deeper than the declarator itself.
void enter_parameter_scope() {
    enter_scope();
    if (level > PARAM)
        enter_scope();
}

}  // namespace

// ------------------------------------------------------------ specifiers

Type *parse_specifiers(int *sclass_out) {
    int cls = 0, cons = 0, sign = 0, size = 0, type = 0, vol = 0;
    Type *ty = nullptr;
    if (sclass_out == nullptr)
        cls = AUTO;  // so that every storage class is refused
    for (;;) {
        int *slot;
        int tt = t;
        switch (t) {
        case AUTO:
        case REGISTER:
            if (level == GLOBAL && cls == 0)
                report_error("invalid use of `%k'\n", t);
            slot = &cls;
            t = next_token();
            break;
        case EXTERN:
        case STATIC:
        case TYPEDEF:
            slot = &cls;
            t = next_token();
            break;
        case CONST:
            slot = &cons;
            t = next_token();
            break;
        case VOLATILE:
            slot = &vol;
            t = next_token();
            break;
        case SIGNED:
        case UNSIGNED:
            slot = &sign;
            t = next_token();
            break;
        case LONG:
            if (size == LONG) {
                size = 0;
                tt = LONG_LONG;
            }
            slot = &size;
            t = next_token();
            break;
        case SHORT:
            slot = &size;
            t = next_token();
            break;
        case VOID:
        case CHAR:
        case INT:
        case FLOAT:
        case DOUBLE:
            slot = &type;
            ty = tsym->type;
            t = next_token();
            break;
        case ENUM:
            slot = &type;
            ty = parse_enum_specifier();
            break;
        case STRUCT:
        case UNION:
            slot = &type;
            ty = parse_struct_specifier(t);
            break;
        case IDENTIFIER:
            if (tsym != nullptr && tsym->sclass == TYPEDEF && type == 0 && size == 0 && sign == 0) {
                Symbol *p = tsym;
                record_symbol_use(p, &token_pos);
                ty = p->type;
                // A qualified typedef of a structure completed after the
                // typedef still carries the old size: qualify it anew.
                if (isqual(ty) && ty->size != ty->type->size) {
                    Type *old = ty;
                    ty = unqual(old);
                    if (isconst(old))
                        ty = qualify_type(CONST, ty);
                    if (isvolatile(old))
                        ty = qualify_type(VOLATILE, ty);
                    p->type = ty;
                }
                slot = &type;
                t = next_token();
            } else
                slot = nullptr;
            break;
        default:
            slot = nullptr;
            break;
        }
        if (slot == nullptr)
            break;
        if (*slot)
            report_error("invalid use of `%k'\n", tt);
        *slot = tt;
    }
    if (sclass_out != nullptr)
        *sclass_out = cls;
    if (type == 0) {
        type = INT;
        ty = inttype;
    }
    if ((size == SHORT && type != INT) || (size == LONG_LONG && type != INT) ||
        (size == LONG && type != INT && type != DOUBLE) ||
        (sign && type != INT && type != CHAR))
        report_error("invalid type specification\n");
    if (type == CHAR && sign)
        ty = sign == UNSIGNED ? unsignedchartype : signedchartype;
    else if (size == SHORT)
        ty = sign == UNSIGNED ? unsignedshorttype : shorttype;
    else if (size == LONG && type == DOUBLE)
        ty = longdoubletype;
    else if (size == LONG_LONG) {
        ty = sign == UNSIGNED ? unsignedlonglongtype : longlongtype;
        if (strict_level >= 1)
            report_warning("`%t' is a non-ANSI type\n", ty);
    } else if (size == LONG)
        ty = sign == UNSIGNED ? unsignedlongtype : longtype;
    else if (sign == UNSIGNED && type == INT)
        ty = unsignedtype;
    if (cons)
        ty = qualify_type(CONST, ty);
    if (vol)
        ty = qualify_type(VOLATILE, ty);
    return ty;
}

// ----------------------------------------------------------- declarators

Type *new_declarator_node(int op, Type *next) {
    Type *node = arena_new<Type>(ARENA_STMT);
    node->op = op;
    node->type = next;
    return node;
}

namespace {

// One level of a declarator still open while its inner part is parsed: a
// pointer, whose nodes wait for the rest of the declarator, or a
// parenthesized group, whose ")" and suffixes follow its inner part.
struct DeclaratorLevel {
    DeclaratorLevel *outer;
    Type *pointer;  // the POINTER node, or null for a group
    Type *last;     // the pointer's last node, whose next is the rest
};

// The suffixes "(...)" and "[n]" that follow a declarator part, each
// wrapping the list so far.
Type *parse_declarator_suffixes(Type *list, Symbol ***params_out) {
    while (t == '(' || t == '[') {
        if (t == '(') {
            t = next_token();
            list = new_declarator_node(FUNCTION, list);
            enter_parameter_scope();
            Symbol **params = parse_parameters(list);
            if (params_out != nullptr && *params_out == nullptr)
                *params_out = params;
            else
                close_parameters(params);
        } else {
            t = next_token();
            int n = 0;
            if (token_kinds[t & 0177] == KIND_EXPR) {
                Tree *size;
                n = integer_constant_expression(']', 1, &size);
                // A 64-bit size that no int holds is refused, whatever
                // its low bits are.
                if (size != nullptr && value_bits(size->type) == 64
                    && (size->op == CNSTU ? size->u.value.uval > INT_MAX
                                          : size->u.value.ival != n)) {
                    report_error("`%s' is an illegal array size\n",
                                 constant_to_text(size->type, size->u.value));
                    n = 1;
                } else if (n <= 0) {
                    report_error("`%d' is an illegal array size\n", n);
                    n = 1;
                }
            } else
                expect_token(']');
            list = new_declarator_node(ARRAY, list);
            list->size = n;
        }
    }
    return list;
}

}  // namespace

// The declarator grammar nests through pointers and parentheses; the
// levels are kept on an explicit stack rather than the host's, so that no
// depth of nesting can exhaust it.  Tokens are consumed in the order of
// the recursive grammar: the prefixes going in, then the innermost part
// with its suffixes, then each enclosing group's ")" and suffixes.
Type *parse_declarator_nodes(const char **id_out, Symbol ***params_out, int abstract) {
    DeclaratorLevel *open = nullptr;
    Type *list = nullptr;
    for (;;) {
        if (t == '*') {
            DeclaratorLevel *lev = arena_new<DeclaratorLevel>(ARENA_STMT);
            lev->pointer = lev->last = new_declarator_node(POINTER, nullptr);
            t = next_token();
            if (t == CONST || t == VOLATILE) {
                Type *first = new_declarator_node(t, nullptr);
                Type *last = first;
                while ((t = next_token()) == CONST || t == VOLATILE)
                    last = new_declarator_node(t, last);
                lev->pointer->type = last;
                lev->last = first;
            }
            lev->outer = open;
            open = lev;
            continue;
        }
        if (t == '(') {
            t = next_token();
            if (abstract && (t == REGISTER || is_type_name_start() || t == ')')) {
                list = new_declarator_node(FUNCTION, nullptr);
                enter_parameter_scope();
                close_parameters(parse_parameters(list));
                list = parse_declarator_suffixes(list, params_out);
                break;
            }
            DeclaratorLevel *lev = arena_new<DeclaratorLevel>(ARENA_STMT);
            lev->outer = open;
            open = lev;
            continue;
        }
        if (t == IDENTIFIER) {
            if (id_out != nullptr)
                *id_out = token_text;
            else
                report_error("extraneous identifier `%s'\n", token_text);
            t = next_token();
            list = parse_declarator_suffixes(nullptr, params_out);
        } else if (t == '[')
            list = parse_declarator_suffixes(nullptr, params_out);
        break;  // anything else: an empty part without suffixes
    }
    for (; open != nullptr; open = open->outer)
        if (open->pointer != nullptr) {
            open->last->type = list;
            list = open->pointer;
        } else {
            expect_token(')');
            if (abstract && list == nullptr && (id_out == nullptr || *id_out == nullptr))
                list = new_declarator_node(FUNCTION, nullptr);
            else
                list = parse_declarator_suffixes(list, params_out);
        }
    return list;
}

Type *parse_declarator(Type *base, const char **id_out, Symbol ***params_out, int abstract) {
    Type *ty = base;
    for (Type *node = parse_declarator_nodes(id_out, params_out, abstract); node != nullptr;
         node = node->type)
        switch (node->op) {
        case POINTER:
            ty = pointer_type(ty);
            break;
        case FUNCTION:
            ty = function_type(ty, node->u.fn.prototype, node->u.fn.oldstyle);
            break;
        case ARRAY:
            ty = array_type(ty, node->size, 0);
            break;
        case CONST:
        case VOLATILE:
            ty = qualify_type(node->op, ty);
            break;
        default:
            assert(0);
        }
    if (strict_level >= 2 && ty->size > 32767)
        report_warning("more than 32767 bytes in `%t'\n", ty);
    return ty;
}

// ------------------------------------------------------------ parameters

Symbol **parse_parameters(Type *fty) {
    List *list = nullptr;
    Symbol **params;
    enter_nested_declaration();
    if (is_storage_class() || is_type_name_start()) {
        int n = 0;
        Type *ty1 = nullptr;
        for (;;) {
            if (ty1 != nullptr && t == ELLIPSIS) {
                Symbol *marker = ellipsis_marker();
                if (ty1 == voidtype)
                    report_error("illegal formal parameter types\n");
                list = list_append(marker, list);
                t = next_token();
                break;
            }
            if (!is_type_name_start() && t != REGISTER)
                report_error("missing parameter type\n");
            n++;
            int sclass = 0;
            const char *id = nullptr;
            Type *ty = parse_declarator(parse_specifiers(&sclass), &id, nullptr, 1);
            if ((ty == voidtype && (ty1 != nullptr || id != nullptr)) || ty1 == voidtype)
                report_error("illegal formal parameter types\n");
            if (id == nullptr)
                id = intern_decimal(n);
            if (ty != voidtype) {
                SourcePos pos = token_pos;
                list = list_append(declare_parameter(sclass, id, ty, &pos), list);
            }
            if (strict_level >= 1 && !has_prototype(ty))
                report_warning("missing prototype\n");
            if (ty1 == nullptr)
                ty1 = ty;
            if (t != ',')
                break;
            t = next_token();
        }
        params = (Symbol **)list_to_vector(&list, ARENA_FUNC);
        int count = 0;
        while (params[count] != nullptr)
            count++;
        Type **proto = (Type **)arena_allocate_array(count + 1, sizeof(Type *), ARENA_PERM);
        for (int i = 0; i < count; i++)
            proto[i] = params[i]->type;
        proto[count] = nullptr;
        fty->u.fn.prototype = proto;
        fty->u.fn.oldstyle = 0;
    } else {
        if (t == IDENTIFIER)
            for (;;) {
                SourcePos pos = token_pos;
                Symbol *p = declare_parameter(0, token_text, inttype, &pos);
                p->defined = 0;
                list = list_append(p, list);
                t = next_token();
                if (t != ',')
                    break;
                t = next_token();
                if (t != IDENTIFIER) {
                    report_error("expecting an identifier\n");
                    break;
                }
            }
        params = (Symbol **)list_to_vector(&list, ARENA_FUNC);
        fty->u.fn.prototype = nullptr;
        fty->u.fn.oldstyle = 1;
    }
    if (t != ')') {
        expect_token(')');
        skip_to('{', parameter_follow);
    }
    if (t == ')')
        t = next_token();
    declaration_depth--;
    return params;
}

void close_parameters(Symbol **params) {
    assert(params);
    if (params[0] != nullptr && !params[0]->defined)
        report_error("extraneous old-style parameter list\n");
    if (level > PARAM)
        exit_scope();
    exit_scope();
}

Symbol *declare_parameter(int sclass, const char *name, Type *ty, SourcePos *pos) {
    if (isfunc(ty))
        ty = pointer_type(ty);
    else if (isarray(ty))
        ty = array_to_pointer(ty);
    if (sclass == 0)
        sclass = AUTO;
    else if (sclass == REGISTER) {
        if (isvolatile(ty) || isstruct(ty)) {
            report_warning("register declaration ignored for `%t%s\n", ty,
                           format_to_interned_string(" %s'", name));
            sclass = AUTO;
        }
    } else {
        report_error("invalid storage class `%k' for `%t%s\n", sclass, ty,
                     format_to_interned_string(" %s'", name));
        sclass = AUTO;
    }
    Symbol *p = lookup_symbol(name, identifiers_table);
    if (p != nullptr && p->scope == level)
        report_error("duplicate declaration for `%s' previously declared at %w\n", name, &p->src);
    else
        p = install_symbol(name, &identifiers_table, level, ARENA_FUNC);
    p->sclass = sclass;
    p->src = *pos;
    p->type = ty;
    p->defined = 1;
    if (t == '=') {
        report_error("illegal initialization for parameter `%s'\n", name);
        t = next_token();
        assignment_expression(0);
    }
    return p;
}

Type *parse_type_name(void) {
    Type *ty = parse_specifiers(nullptr);
    if (t == '*' || t == '(' || t == '[') {
        ty = parse_declarator(ty, nullptr, nullptr, 1);
        if (strict_level >= 1 && !has_prototype(ty))
            report_warning("missing prototype\n");
    }
    return ty;
}

// ------------------------------------------- structures, unions, enumerations

Type *parse_struct_specifier(int op) {
    t = next_token();
    SourcePos pos = token_pos;
    const char *tag = empty_tag();
    if (t == IDENTIFIER) {
        tag = token_text;
        t = next_token();
    }
    Type *ty;
    Symbol *p;
    if (t == '{') {
        ty = new_tagged_type(op, tag);
        ty->u.sym->src = pos;
        ty->u.sym->defined = 1;
        t = next_token();
        enter_nested_declaration();
        if (is_type_name_start())
            parse_members(ty);
        else
            report_error("invalid %k field declarations\n", op);
        declaration_depth--;
        expect_or_skip('}', struct_follow);
    } else if (*tag && (p = lookup_symbol(tag, types_table)) != nullptr && p->type != nullptr &&
               p->type->op == op) {
        ty = p->type;
        // "struct s;" in an inner scope hides an outer s.
        if (t == ';' && p->scope < level)
            ty = new_tagged_type(op, tag);
    } else {
        if (*tag == 0)
            report_error("missing %k tag\n", op);
        ty = new_tagged_type(op, tag);
    }
    if (*tag && crossref)
        record_symbol_use(ty->u.sym, &pos);
    return ty;
}

void parse_members(Type *ty) {
    int n = 0;
    Symbol *tag = ty->u.sym;
    while (is_type_name_start()) {
        Type *base = parse_specifiers(nullptr);
        for (;;) {
            const char *id = nullptr;
            Type *fty = parse_declarator(base, &id, nullptr, 0);
            Field *p = new_struct_field(id, ty, fty);
            if (strict_level >= 1 && !has_prototype(p->type))
                report_warning("missing prototype\n");
            if (t == ':') {
                if (unqual(p->type) != inttype && unqual(p->type) != unsignedtype) {
                    report_error("`%t' is an illegal bit-field type\n", p->type);
                    p->type = inttype;
                }
                t = next_token();
                int width = integer_constant_expression(0, 0);
                int most = 8 * inttype->size;
                if (width > most || width < 0) {
                    report_error("`%d' is an illegal bit-field size\n", width);
                    width = most;
                } else if (width == 0 && id != nullptr) {
                    report_warning("extraneous 0-width bit field `%t %s' ignored\n", p->type, id);
                    p->name = generated_name();
                }
                p->bit_width = (short)width;
                p->bit_pos = 1;  // a bit field, until the layout numbers it
            } else if (id == nullptr)
                report_error("field name missing\n");
            else if (isfunc(p->type) || p->type->size == 0) {
                if (isfunc(p->type))
                    report_error("`%t' is an illegal field type\n", p->type);
                else
                    report_error("undefined size for field `%t %s'\n", p->type, id);
                // The layout drops a member with a generated name, so a
                // structure never holds a function or, through a member of
                // its own incomplete type, itself.
                p->name = generated_name();
            }
            if (isconst(p->type))
                tag->u.s.const_fields = 1;
            if (isvolatile(p->type))
                tag->u.s.volatile_fields = 1;
            n++;
            if (strict_level >= 2 && n == 128)
                report_warning("more than 127 fields in `%t'\n", ty);
            if (t != ',')
                break;
            t = next_token();
        }
        expect_or_skip(';', member_follow);
    }
    layout_members(ty);
}

namespace {

// The layout's arithmetic: values are kept in 64 bits, and every step that
// could pass the target's largest int is tested first and flagged.
struct Layout {
    long long max;
    bool overflow;

    // x += n, unless that passes max.
    void add(long long &x, long long n) {
        if (x + n > max)
            overflow = true;
        else
            x += n;
    }

    // x raised to the next multiple of a (a > 0), flagged when the raise
    // may pass max; the raise is made either way.
    void raise(long long &x, long long a) {
        if (x + (a - 1) > max)
            overflow = true;
        x = (x + a - 1) / a * a;
    }
};

}  // namespace

void layout_members(Type *ty) {
    Layout lay = {inttype->u.sym->u.range.max.ival, false};
    long long unit_bits = 8LL * unsignedtype->size;
    long long bits = 0;  // next free bit of the open unit, from 1; 0 when none is open
    long long off = 0;
    long long size = 0;
    int align = IR->structmetric.align;
    Field **q = &ty->u.sym->u.s.fields;
    for (Field *p = *q; p != nullptr; p = p->next_field) {
        int a = p->type->align ? p->type->align : 1;
        if (p->bit_pos)
            a = unsignedtype->align ? unsignedtype->align : 1;
        if (ty->op == UNION)
            off = bits = 0;
        else if (p->bit_width == 0 || bits == 0 || bits - 1 + p->bit_width > unit_bits) {
            lay.add(off, (bits + 6) / 8);
            bits = 0;
            lay.raise(off, a);
        }
        if (a > align)
            align = a;
        // An offset is beyond the largest int only when the overflow has
        // already been flagged; it is kept within an int all the same.
        p->offset = (int)(off < lay.max ? off : lay.max);
        if (p->bit_pos) {
            if (bits == 0)
                bits = 1;
            if (IR->little_endian)
                p->bit_pos = (short)bits;
            else
                p->bit_pos = (short)(unit_bits - bits - p->bit_width + 2);
            lay.add(bits, p->bit_width);
        } else
            lay.add(off, p->type->size);
        if (off + (bits + 6) / 8 > size)
            size = off + (bits + 6) / 8;
        if (!is_generated_name(p->name)) {
            *q = p;
            q = &p->next_field;
        }
    }
    *q = nullptr;
    if (align > 0)
        lay.raise(size, align);
    ty->align = align;
    ty->size = (int)(size < lay.max ? size : lay.max);
    if (lay.overflow) {
        int a = align > 0 ? align : 1;
        report_error("size of `%t' exceeds %d bytes\n", ty, (int)lay.max);
        ty->size = (int)(lay.max / a * a);
    }
}

Type *parse_enum_specifier(void) {
    t = next_token();
    SourcePos pos = token_pos;
    const char *tag = empty_tag();
    if (t == IDENTIFIER) {
        tag = token_text;
        t = next_token();
    }
    Type *ty;
    Symbol *p;
    if (t == '{') {
        int k = -1, n = 0;
        int max = inttype->u.sym->u.range.max.ival;
        List *constants = nullptr;
        ty = new_tagged_type(ENUM, tag);
        t = next_token();
        if (t != IDENTIFIER)
            report_error("expecting an enumerator identifier\n");
        while (t == IDENTIFIER) {
            const char *id = token_text;
            if (tsym != nullptr && tsym->scope == level)
                report_error("redeclaration of `%s' previously declared at %w\n", token_text,
                             &tsym->src);
            SourcePos s = token_pos;
            t = next_token();
            if (t == '=') {
                t = next_token();
                k = integer_constant_expression(0, 0);
            } else {
                if (k == max)
                    report_error("overflow in value for enumeration constant `%s'\n", id);
                k = (int)((unsigned)k + 1u);  // wraps as a 32-bit value
            }
            p = install_symbol(id, &identifiers_table, level, level < LOCAL ? ARENA_PERM : ARENA_FUNC);
            p->src = s;
            p->type = ty;
            p->sclass = ENUM;
            p->u.enum_value = k;
            constants = list_append(p, constants);
            n++;
            if (strict_level >= 2 && n == 128)
                report_warning("more than 127 enumeration constants in `%t'\n", ty);
            if (t != ',')
                break;
            t = next_token();
            if (strict_level >= 2 && t == '}')
                report_warning("non-ANSI trailing comma in enumerator list\n");
        }
        expect_or_skip('}', enum_follow);
        ty->type = inttype;
        ty->size = inttype->size;
        ty->align = inttype->align;
        ty->u.sym->u.enum_consts = (Symbol **)list_to_vector(&constants, ARENA_PERM);
        ty->u.sym->defined = 1;
    } else if ((p = lookup_symbol(tag, types_table)) != nullptr && p->type != nullptr &&
               p->type->op == ENUM) {
        ty = p->type;
        if (t == ';')
            report_error("empty declaration\n");
    } else {
        report_error("unknown enumeration `%s'\n", tag);
        ty = new_tagged_type(ENUM, tag);
        ty->type = inttype;
    }
    if (*tag && crossref)
        record_symbol_use(ty->u.sym, &pos);
    return ty;
}

// --------------------------------------------------------- declarations

void parse_translation_unit(void) {
    int n = 0;
    level = GLOBAL;
    while (t != END_OF_INPUT) {
        if (token_kinds[t & 0177] == KIND_TYPE || is_storage_class() || t == IDENTIFIER ||
            t == '*' || t == '(') {
            parse_declaration(declare_global);
            // Error recovery can leave parameter scopes open; every external
            // declaration ends at file scope, before the function arena that
            // holds the inner tables is released.
            while (level > GLOBAL)
                exit_scope();
            // An erroneous parameter initializer can add entries (locals for
            // its undeclared names) to the code list outside any function;
            // they live in the function arena, so the list starts afresh.
            code_last = &code_start;
            code_start.next = nullptr;
            forget_code_walk();
            arena_free_all(ARENA_STMT);
            if (!(debug_level >= 3 || crossref))
                arena_free_all(ARENA_FUNC);
            // The current token was looked up while those scopes were open.
            if (t == IDENTIFIER)
                tsym = lookup_symbol(token_text, identifiers_table);
        } else {
            if (t == ';')
                report_warning("empty declaration\n");
            else
                report_error("unrecognized declaration\n");
            t = next_token();
        }
        n++;
    }
    if (n == 0)
        report_warning("empty input file\n");
}

void parse_declaration(Declarer declare) {
    int sclass;
    Type *ty = parse_specifiers(&sclass);
    if (t == IDENTIFIER || t == '*' || t == '(' || t == '[') {
        SourcePos pos = token_pos;
        const char *id = nullptr;
        Type *ty1;
        if (level == GLOBAL) {
            Symbol **params = nullptr;
            ty1 = parse_declarator(ty, &id, &params, 0);
            if (params != nullptr && id != nullptr && isfunc(ty1) &&
                (t == '{' || is_type_name_start() || (is_storage_class() && t != TYPEDEF))) {
                if (sclass == TYPEDEF) {
                    report_error("invalid use of `typedef'\n");
                    sclass = EXTERN;
                }
                if (ty1->u.fn.oldstyle)
                    exit_scope();
                define_function(sclass, id, ty1, params, pos);
                return;
            }
            if (params != nullptr)
                close_parameters(params);
        } else
            ty1 = parse_declarator(ty, &id, nullptr, 0);
        for (;;) {
            if (strict_level >= 1 && !has_prototype(ty1))
                report_warning("missing prototype\n");
            if (id == nullptr)
                report_error("missing identifier\n");
            else if (sclass == TYPEDEF) {
                Symbol *p = lookup_symbol(id, identifiers_table);
                if (p != nullptr && p->scope == level)
                    report_error("redeclaration of `%s'\n", id);
                p = install_symbol(id, &identifiers_table, level,
                                   level < LOCAL ? ARENA_PERM : ARENA_FUNC);
                p->type = ty1;
                p->sclass = TYPEDEF;
                p->src = pos;
            } else
                declare(sclass, id, ty1, &pos);
            if (t != ',')
                break;
            t = next_token();
            id = nullptr;
            pos = token_pos;
            ty1 = parse_declarator(ty, &id, nullptr, 0);
        }
    } else {
        Type *u = unqual(ty);
        if (!(u->op == ENUM ||
              ((u->op == STRUCT || u->op == UNION) && !is_generated_name(u->u.sym->name))))
            report_error("empty declaration\n");
    }
    expect_or_skip(';', declaration_follow);
}

Symbol *declare_global(int sclass, const char *name, Type *ty, SourcePos *pos) {
    if (sclass == 0)
        sclass = AUTO;
    else if (sclass != EXTERN && sclass != STATIC) {
        report_error("invalid storage class `%k' for `%t %s'\n", sclass, ty, name);
        sclass = AUTO;
    }
    // The file-scope symbol is looked up in the file-scope table itself, so
    // that a parameter of a function definition that has the function's
    // own name does not hide the function's earlier declaration.
    Symbol *p = lookup_symbol(name, globals_table);
    if (p != nullptr && (p->sclass == TYPEDEF || p->sclass == ENUM)) {
        // A typedef name or an enumeration constant is no object: the new
        // declaration gets a symbol of its own, announced to the target,
        // so that neither of them is ever defined as data or as a function.
        report_error("redeclaration of `%s' previously declared at %w\n", p->name, &p->src);
        p = nullptr;
    }
    if (p != nullptr && p->scope == GLOBAL) {
        if (p->sclass != TYPEDEF && types_compatible(ty, p->type, 1))
            ty = composite_type(ty, p->type);
        else
            report_error("redeclaration of `%s' previously declared at %w\n", p->name, &p->src);
        if (!isfunc(ty) && p->defined && t == '=')
            report_error("redefinition of `%s' previously defined at %w\n", p->name, &p->src);
        if ((p->sclass == EXTERN && sclass == STATIC) || (p->sclass == STATIC && sclass == AUTO) ||
            (p->sclass == AUTO && sclass == STATIC))
            report_warning("inconsistent linkage for `%s' previously declared at %w\n", p->name,
                           &p->src);
        if (p->sclass == EXTERN)
            p->sclass = sclass;
    } else {
        p = lookup_symbol(name, externals_table);
        if (p != nullptr) {
            if (sclass == STATIC || !types_compatible(ty, p->type, 1))
                report_warning("declaration of `%s' does not match previous declaration at %w\n",
                               name, &p->src);
            p = move_symbol(name, externals_table, globals_table);
            p->sclass = sclass;
        } else {
            p = install_symbol(name, &globals_table, GLOBAL, ARENA_PERM);
            p->sclass = sclass;
            IR->namesymbol(p);
        }
        if (p->sclass != STATIC) {
            nexternals++;
            if (strict_level >= 2 && nexternals == 512)
                report_warning("more than 511 external identifiers\n");
        }
    }
    p->type = ty;
    p->src = *pos;
    if (t == '=' && isfunc(ty)) {
        report_error("illegal initialization for `%s'\n", p->name);
        t = next_token();
        parse_initializer(ty, 0);
    } else if (t == '=') {
        initialize_global(p, 0);
        if (debug_level > 0 && IR->dbgsymbol != nullptr) {
            IR->dbgsymbol(p);
            switch_segment(p->u.seg);
        }
    } else if (p->sclass == STATIC && !isfunc(ty) && ty->size == 0)
        report_error("undefined size for `%t %s'\n", ty, p->name);
    return p;
}

Symbol *declare_local(int sclass, const char *name, Type *ty, SourcePos *pos) {
    if (sclass == 0)
        sclass = isfunc(ty) ? EXTERN : AUTO;
    else if (isfunc(ty) && sclass != EXTERN) {
        report_error("invalid storage class `%k' for `%t %s'\n", sclass, ty, name);
        sclass = EXTERN;
    } else if (sclass == REGISTER && (isvolatile(ty) || isstruct(ty) || isarray(ty))) {
        report_warning("register declaration ignored for `%t %s'\n", ty, name);
        sclass = AUTO;
    }
    Symbol *q = lookup_symbol(name, identifiers_table);
    if (q != nullptr && (q->scope >= level || (q->scope == PARAM && level == LOCAL))) {
        if (sclass == EXTERN && q->sclass == EXTERN && types_compatible(q->type, ty, 1))
            ty = composite_type(ty, q->type);
        else
            report_error("redeclaration of `%s' previously declared at %w\n", q->name, &q->src);
    }
    assert(level >= LOCAL);
    Symbol *p = install_symbol(name, &identifiers_table, level,
                               sclass == STATIC || sclass == EXTERN ? ARENA_PERM : ARENA_FUNC);
    p->type = ty;
    p->sclass = sclass;
    p->src = *pos;
    switch (sclass) {
    case AUTO:
        autos = list_append(p, autos);
        p->defined = 1;
        if (isarray(ty))
            p->addressed = 1;
        break;
    case REGISTER:
        registers = list_append(p, registers);
        nregs++;
        p->defined = 1;
        break;
    case EXTERN:
        q = lookup_symbol(name, globals_table);
        if (q == nullptr || q->sclass == TYPEDEF || q->sclass == ENUM) {
            q = lookup_symbol(name, externals_table);
            if (q == nullptr) {
                q = install_symbol(p->name, &externals_table, GLOBAL, ARENA_PERM);
                q->type = p->type;
                q->sclass = EXTERN;
                q->src = token_pos;
                IR->namesymbol(q);
            }
        }
        if (!types_compatible(q->type, p->type, 1))
            report_warning("declaration of `%s' does not match previous declaration at %w\n",
                           q->name, &q->src);
        p->u.alias = q;
        break;
    case STATIC:
        IR->namesymbol(p);
        initialize_global(p, 0);
        if (!p->defined) {
            if (p->type->size > 0) {
                define_global_in_segment(p, SEG_BSS);
                IR->space(p->type->size);
            } else
                report_error("undefined size for `%t %s'\n", p->type, p->name);
        }
        p->defined = 1;
        break;
    default:
        assert(0);
    }
    if (t == '=') {
        if (sclass == EXTERN)
            report_error("illegal initialization of `extern %s'\n", name);
        t = next_token();
        define_point(nullptr);
        Tree *e;
        if (isscalar(p->type) || (isstruct(p->type) && t != '{')) {
            if (t == '{') {
                t = next_token();
                e = assignment_expression(0);
                expect_token('}');
            } else
                e = assignment_expression(0);
        } else {
            // The initializer becomes a hidden constant copy in the literal
            // segment, which is then assigned to p.
            Type *cty = p->type;
            Type *inner = cty;
            while (isarray(inner))
                inner = inner->type;
            if (!isconst(inner))
                cty = qualify_type(CONST, cty);
            Symbol *copy = new_generated_symbol(STATIC, cty, GLOBAL);
            initialize_global(copy, 1);
            // An array without size takes its size from the copy, but keeps
            // its own element type, so that it stays writable.
            if (isarray(p->type) && p->type->size == 0 && copy->type->size > 0 &&
                p->type->type->size > 0)
                p->type = array_type(p->type->type, copy->type->size / p->type->type->size, 0);
            e = symbol_tree(copy);
        }
        flush_tree_to_code(reduce_to_effects(symbol_assignment_tree(p, e)), 0, 0);
        p->ref = 1.0f;
    }
    if (!isfunc(p->type) && p->defined && p->type->size <= 0)
        report_error("undefined size for `%t %s'\n", p->type, p->name);
    return p;
}

// ------------------------------------------------------------ global data

void initialize_global(Symbol *p, int forced) {
    if (t != '=' && !forced)
        return;
    if (p->sclass == STATIC) {
        Type *ty = p->type;
        while (isarray(ty))
            ty = ty->type;
        define_global_in_segment(p, isconst(ty) ? SEG_LIT : SEG_DATA);
    } else
        define_global_in_segment(p, SEG_DATA);
    if (t == '=')
        t = next_token();
    Type *ty = parse_initializer(p->type, 0);
    if (isarray(p->type) && p->type->size == 0)
        p->type = ty;
    if (p->sclass == EXTERN)
        p->sclass = AUTO;
}

void define_global_in_segment(Symbol *p, int seg) {
    p->u.seg = seg;
    switch_segment(seg);
    if (p->sclass != STATIC)
        IR->export_(p);
    IR->global(p);
    p->defined = 1;
}

// ---------------------------------------------------------- end of unit

namespace {

void import_external(Symbol *p, void *) {
    IR->import(p);
}

// Imports what was declared and never defined, defines the tentative
// definitions in the uninitialized-data segment and lists the "-P"
// declarations.
void finish_file_scope_symbol(Symbol *p, void *) {
    if (!p->defined && (p->sclass == EXTERN || (isfunc(p->type) && p->sclass == AUTO)))
        IR->import(p);
    else if (!p->defined && !isfunc(p->type) && (p->sclass == AUTO || p->sclass == STATIC)) {
        Type *ty = p->type;
        if (isarray(ty) && ty->size == 0 && ty->type->size > 0)
            p->type = ty = array_type(ty->type, 1, 0);
        if (ty->size > 0) {
            define_global_in_segment(p, SEG_BSS);
            IR->space(ty->size);
            if (debug_level > 0 && IR->dbgsymbol != nullptr)
                IR->dbgsymbol(p);
        } else
            report_error("undefined size for `%t %s'\n", p->type, p->name);
        p->defined = 1;
    }
    if (print_decls && !isfunc(p->type) && !p->generated && p->sclass != EXTERN)
        print_declaration(p, p->type);
}

// Emits the memory copy of a constant into the literal segment.
void define_constant_copy(Symbol *p, void *) {
    Symbol *loc = p->u.c.loc;
    if (loc == nullptr)
        return;
    assert(p->u.c.loc->u.seg == 0);
    define_global_in_segment(loc, SEG_LIT);
    Type *ty = p->type;
    if (isarray(ty) && ty->type == widechar) {
        const unsigned *s = (const unsigned *)p->u.c.value.pval;
        int n = widechar->size > 0 ? ty->size / widechar->size : 0;
        for (int i = 0; i < n; i++) {
            Value v;
            memset(&v, 0, sizeof v);
            v.uval = s[i];
            IR->defconst(widechar->op, widechar->size, v);
        }
    } else if (isarray(ty))
        IR->defstring(ty->size, (const char *)p->u.c.value.pval);
    else
        IR->defconst(ty->op, ty->size, p->u.c.value);
    p->u.c.loc = nullptr;
}

}  // namespace

void finalize_unit(void) {
    for_each_symbol_at_level(externals_table, GLOBAL, import_external, nullptr);
    for_each_symbol_at_level(identifiers_table, GLOBAL, finish_file_scope_symbol, nullptr);
    for_each_symbol_at_level(identifiers_table, GLOBAL, check_symbol_at_scope_end, nullptr);
    for_each_symbol_at_level(constants_table, CONSTANTS, define_constant_copy, nullptr);
}
