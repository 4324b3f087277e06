// The expression parser and the trees of names, values and calls.
//
// Expressions are parsed by recursive descent for the comma, assignment and
// conditional levels, by precedence climbing for the binary operators, and by
// one function each for the unary, postfix and primary levels.  Every parse
// function starts at the current token and leaves the token after its
// construct current.  The meaning of each operator comes from the builders of
// the operator semantics, reached through `operator_builders`; this file adds
// the rules that turn names into trees and trees into values, addresses and
// truth values, builds call trees against prototypes, and inserts the run-time
// pointer checks of "-n".  All trees come from `tree_arena`.
#include "ansic.h"

#include <climits>

namespace {

// Binary-operator precedence by token code; 0 for every other token.  Compound
// assignments are not tokens: an operator directly followed by "=" ends the
// binary expression and `assignment_expression` takes it.
constexpr int precedence_of(int tok) {
    switch (tok) {
    case ',': return 1;
    case '=': return 2;
    case OR_OR: return 4;
    case AND_AND: return 5;
    case '|': return 6;
    case '^': return 7;
    case '&': return 8;
    case EQUAL_EQUAL: case NOT_EQUAL: return 9;
    case '<': case LESS_EQUAL: case '>': case GREATER_EQUAL: return 10;
    case SHIFT_LEFT: case SHIFT_RIGHT: return 11;
    case '+': case '-': return 12;
    case '*': case '/': case '%': return 13;
    default: return 0;
    }
}

struct PrecedenceTable {
    unsigned char v[128];
    constexpr PrecedenceTable() : v() {
        for (int i = 0; i < 128; i++)
            v[i] = (unsigned char)precedence_of(i);
    }
};

constexpr PrecedenceTable precedence;

inline int prec(int tok) { return tok >= 0 && tok < 128 ? precedence.v[tok] : 0; }

// Recovery sets: after a comma expression the statement and expression starts
// and "}", after an assignment expression the same two kinds without "}".
const char comma_stop[] = {KIND_STMT, KIND_EXPR, '}', 0};
const char assignment_stop[] = {KIND_STMT, KIND_EXPR, 0};

// A tree operator: the generic operator plus the suffix of ty, without size.
inline int tree_op(int op, Type *ty) { return (op + type_suffix_code(ty)) & 0x3ff; }

inline Tree *int_constant(int n) { return constant_tree(inttype, n); }

inline bool is_address(Tree *p) {
    return p->op == ADDRGP || p->op == ADDRLP || p->op == ADDRFP;
}

// The integer type of an enumeration; int while the enumeration is still
// being declared.
inline Type *enum_integer_type(Type *ty) {
    Type *u = unqual(ty);
    return u->type != nullptr ? u->type : inttype;
}

// A type name starts with a type keyword or a typedef name.
inline bool starts_type_name(void) {
    return (t >= 0 && t < 128 && token_kinds[t] == KIND_TYPE)
        || (t == IDENTIFIER && tsym != nullptr && tsym->sclass == TYPEDEF);
}

inline bool is_truth_operator(int op) {
    switch (generic(op)) {
    case EQ: case NE: case GE: case GT: case LE: case LT:
    case AND: case OR: case NOT:
        return true;
    default:
        return false;
    }
}

// The file-name argument of the run-time checks: the current file's name as a
// string, or a null pointer when no control line named one.
Tree *file_name_tree(void) {
    if (current_file != nullptr && *current_file)
        return decay_tree(symbol_tree(string_constant_symbol(current_file)->u.c.loc));
    return constant_tree(voidptrtype, (void *)nullptr);
}

Tree *right_tree(Type *ty, Tree *l, Tree *r) { return new_tree(RIGHT, ty, l, r); }

// Whether the expression parsed last is a member designator, possibly
// parenthesized, with no operator applied to it: `sizeof` refuses only such
// an operand when it designates a bit field.  The tree alone cannot tell,
// since folding reduces "s.b + 0" or "(unsigned)s.b" to the member's tree.
// Every level that applies an operator clears it; "." and "->" set it.
bool member_designator;

// The parser recurses once or more for every level of nesting; a bound on the
// depth keeps pathological input from exhausting the stack.  Every cycle of
// the grammar passes through one of the four functions that hold a Nesting.
constexpr int NESTING_LIMIT = 10000;
int nesting;

struct Nesting {
    Nesting() {
        if (++nesting > NESTING_LIMIT) {
            report_error("expression nested too deeply\n");
            exit(1);
        }
    }
    ~Nesting() { nesting--; }
};

Tree *sizeof_or_typecode(int op);
Tree *cast_expression(void);

}  // namespace

Tree *expression_for_effect(int tok) {
    return reduce_to_effects(comma_expression(tok));
}

Tree *comma_expression(int tok) {
    Tree *p = assignment_expression(0);
    while (t == ',') {
        t = next_token();
        Tree *q = decay_tree(assignment_expression(0));
        p = right_tree(q->type, reduce_to_effects(value_tree(p)), q);
        member_designator = false;
    }
    if (tok)
        expect_or_skip(tok, comma_stop);
    return p;
}

Tree *assignment_expression(int tok) {
    Nesting nest;
    Tree *p = conditional_expression();
    int k = prec(t);
    if (t == '=' || (k >= 6 && k <= 8) || (k >= 11 && k <= 13)) {
        int op = t;
        t = next_token();
        if (op == '=')
            p = assignment_tree(ASGN, p, value_tree(assignment_expression(0)));
        else {
            expect_token('=');
            p = compound_assignment_tree(op, p, assignment_expression(0));
        }
        member_designator = false;
    }
    if (tok)
        expect_or_skip(tok, assignment_stop);
    return p;
}

Tree *conditional_expression(void) {
    Nesting nest;
    Tree *p = binary_expression(4);
    if (t == '?') {
        if (strict_level >= 2 && isfunc(p->type))
            report_warning("%s used in a conditional expression\n", function_designation(p));
        p = decay_tree(p);
        t = next_token();
        SourcePos pos1 = token_pos;
        Tree *l = decay_tree(comma_expression(':'));
        SourcePos pos2 = token_pos;
        Tree *r = decay_tree(conditional_expression());
        if (generic(p->op) != CNST && events.exec_point != nullptr) {
            apply_event_hooks(events.exec_point, &pos1, &l);
            apply_event_hooks(events.exec_point, &pos2, &r);
        }
        p = conditional_tree(p, l, r);
        member_designator = false;
    }
    return p;
}

Tree *binary_expression(int k) {
    Nesting nest;
    Tree *p = unary_expression();
    for (int k1 = prec(t); k1 >= k; k1--)
        while (prec(t) == k1 && *cp != '=') {
            int op = t;
            t = next_token();
            SourcePos pos = token_pos;
            p = decay_tree(p);
            Tree *r;
            if (op == AND_AND || op == OR_OR) {
                r = decay_tree(binary_expression(k1));
                if (events.exec_point != nullptr)
                    apply_event_hooks(events.exec_point, &pos, &r);
            } else
                r = decay_tree(binary_expression(k1 + 1));
            p = operator_builders[op](token_operator[op], p, r);
            member_designator = false;
        }
    return p;
}

Tree *unary_expression(void) {
    Nesting nest;
    Tree *p;
    bool postfix = false;  // whether p is a postfix expression
    switch (t) {
    case '*': {
        t = next_token();
        p = decay_tree(unary_expression());
        Type *ty = unqual(p->type);
        if (ty->op == POINTER && (isfunc(ty->type) || isarray(ty->type)))
            p = retype_tree(p, ty->type);
        else {
            if (null_check_function != nullptr)
                p = null_check_tree(p);
            p = indirection_tree(p);
        }
        break;
    }
    case '&':
        t = next_token();
        p = unary_expression();
        if (isarray(p->type) || isfunc(p->type))
            p = retype_tree(p, pointer_type(p->type));
        else
            p = lvalue_tree(p);
        if (is_address(p)) {
            if (p->u.sym->sclass == REGISTER)
                report_error("invalid operand of unary &; `%s' is declared register\n",
                             p->u.sym->name);
            p->u.sym->addressed = 1;
        }
        break;
    case '+':
        t = next_token();
        p = decay_tree(unary_expression());
        if (isarith(p->type))
            p = cast_tree(p, promote_type(p->type));
        else
            operand_type_error(ADD, p, nullptr);
        break;
    case '-':
        t = next_token();
        p = decay_tree(unary_expression());
        if (isarith(p->type)) {
            Type *ty = promote_type(p->type);
            p = cast_tree(p, ty);
            if (isunsigned(ty)) {
                report_warning("unsigned operand of unary -\n");
                p = fold_tree(ADD, ty, fold_tree(BCOM, ty, p, nullptr), constant_tree(ty, 1u));
            } else
                p = fold_tree(NEG, ty, p, nullptr);
        } else
            operand_type_error(SUB, p, nullptr);
        break;
    case '~':
        t = next_token();
        p = decay_tree(unary_expression());
        if (isint(p->type)) {
            Type *ty = promote_type(p->type);
            p = fold_tree(BCOM, ty, cast_tree(p, ty), nullptr);
        } else
            operand_type_error(BCOM, p, nullptr);
        break;
    case '!':
        t = next_token();
        p = decay_tree(unary_expression());
        if (isscalar(p->type))
            p = fold_tree(NOT, inttype, condition_tree(p), nullptr);
        else
            operand_type_error(NOT, p, nullptr);
        break;
    case INCREMENT:
    case DECREMENT: {
        int op = t;
        t = next_token();
        p = unary_expression();
        if (generic(p->op) != FIELD)
            p = decay_tree(p);
        p = compound_assignment_tree(op, p, int_constant(1));
        break;
    }
    case SIZEOF:
    case TYPECODE:
        p = sizeof_or_typecode(t);
        break;
    case '(':
        t = next_token();
        if (starts_type_name())
            p = cast_expression();
        else {
            p = postfix_expression(comma_expression(')'));
            postfix = true;
        }
        break;
    default:
        p = primary_expression();
        member_designator = false;
        p = postfix_expression(p);
        postfix = true;
        break;
    }
    if (!postfix)
        member_designator = false;
    return p;
}

namespace {

// sizeof and __typecode: the operand is parsed but neither decayed nor kept.
Tree *sizeof_or_typecode(int op) {
    Tree *p = nullptr;
    Type *ty;
    t = next_token();
    if (t == '(') {
        t = next_token();
        if (starts_type_name()) {
            ty = parse_type_name();
            expect_token(')');
        } else {
            p = postfix_expression(comma_expression(')'));
            ty = p->type;
        }
    } else {
        p = unary_expression();
        ty = p->type;
    }
    if (op == TYPECODE)
        return int_constant(ty->op);
    if (isfunc(ty) || ty->size == 0)
        report_error("invalid type argument `%t' to `sizeof'\n", ty);
    else if (p != nullptr && member_designator && generic(rightmost_tree(p)->op) == FIELD)
        report_error("`sizeof' applied to a bit field\n");
    return constant_tree(unsignedlongtype, (unsigned)ty->size);
}

// "(" type-name ")" unary-expression, with the "(" already read.  A cast is
// never an lvalue.
Tree *cast_expression(void) {
    Type *ty1 = parse_type_name();
    expect_token(')');
    Type *ty = unqual(ty1);
    if (isenum(ty)) {
        Type *ity = enum_integer_type(ty);
        if (isconst(ty1))
            ity = qualify_type(CONST, ity);
        if (isvolatile(ty1))
            ity = qualify_type(VOLATILE, ity);
        ty1 = ity;
        ty = unqual(ity);
    }
    Tree *p = decay_tree(unary_expression());
    Type *pty = unqual(p->type);
    if (isenum(pty))
        pty = enum_integer_type(pty);
    if ((isarith(pty) && isarith(ty)) || (isptr(pty) && isptr(ty))) {
        explicit_cast++;
        p = cast_tree(p, ty);
        explicit_cast--;
    } else if ((isptr(pty) && isint(ty)) || (isint(pty) && isptr(ty))) {
        if (strict_level >= 1 && ty->size < pty->size)
            report_warning("conversion from `%t' to `%t' is compiler dependent\n", p->type, ty);
        p = cast_tree(p, ty);
    } else if (ty->op != VOID) {
        report_error("cast from `%t' to `%t' is illegal\n", p->type, ty1);
        ty1 = inttype;
        // A constant operand becomes the int 0, so that an initializer
        // still hands the record a datum of int's kind and size.
        if (generic(p->op) == CNST)
            p = integer_constant_tree(0, inttype);
    }
    if (generic(p->op) == INDIR || ty->size == 0)
        return right_tree(ty1, nullptr, p);
    return retype_tree(p, ty1);
}

}  // namespace

Tree *postfix_expression(Tree *p) {
    for (;;)
        switch (t) {
        case INCREMENT:
        case DECREMENT:
            p = right_tree(p->type,
                           right_tree(p->type, p, compound_assignment_tree(t, p, int_constant(1))),
                           p);
            t = next_token();
            member_designator = false;
            break;
        case '[': {
            t = next_token();
            Tree *q = comma_expression(']');
            if (null_check_function != nullptr) {
                if (isptr(p->type))
                    p = null_check_tree(p);
                else if (isptr(q->type))
                    q = null_check_tree(q);
            }
            p = add_tree(ADD, decay_tree(p), decay_tree(q));
            if (isptr(p->type) && isarray(unqual(p->type)->type))
                p = retype_tree(p, unqual(p->type)->type);
            else
                p = indirection_tree(p);
            member_designator = false;
            break;
        }
        case '(': {
            p = decay_tree(p);
            Type *fty;
            if (isptr(p->type) && isfunc(unqual(p->type)->type))
                fty = unqual(p->type)->type;
            else {
                report_error("found `%t' expected a function\n", p->type);
                fty = function_type(voidtype, nullptr, 1);
                p = retype_tree(p, pointer_type(fty));
            }
            SourcePos pos = token_pos;
            t = next_token();
            p = call_expression(p, fty, pos);
            member_designator = false;
            break;
        }
        case '.':
            t = next_token();
            if (t == IDENTIFIER) {
                if (isstruct(p->type)) {
                    Tree *q = address_tree(p);
                    p = field_tree(q, token_text);
                    q = rightmost_tree(q);
                    if (is_address(q) && q->u.sym->temporary)
                        p = right_tree(p->type, p, nullptr);
                } else
                    report_error("left operand of . has incompatible type `%t'\n", p->type);
                t = next_token();
            } else
                report_error("field name expected\n");
            member_designator = true;
            break;
        case ARROW:
            t = next_token();
            p = decay_tree(p);
            if (t == IDENTIFIER) {
                if (isptr(p->type) && isstruct(unqual(p->type)->type)) {
                    if (null_check_function != nullptr)
                        p = null_check_tree(p);
                    p = field_tree(p, token_text);
                } else
                    report_error("left operand of -> has incompatible type `%t'\n", p->type);
                t = next_token();
            } else
                report_error("field name expected\n");
            member_designator = true;
            break;
        default:
            return p;
        }
}

Tree *primary_expression(void) {
    Tree *p;
    assert(t != '(');
    switch (t) {
    case IDENTIFIER:
        if (tsym == nullptr) {
            Symbol *q = install_symbol(token_text, &identifiers_table, level, ARENA_PERM);
            q->src = token_pos;
            if (peek_next_char() == '(') {
                // An implicit declaration of a function returning int, shared
                // by the whole unit through the externals table.  At file
                // scope the symbol itself is that declaration.
                Symbol *e = lookup_symbol(q->name, externals_table);
                q->type = function_type(inttype, nullptr, 1);
                q->sclass = EXTERN;
                if (strict_level >= 1)
                    report_warning("missing prototype\n");
                if (e != nullptr && !types_compatible(e->type, q->type, 1))
                    report_warning("implicit declaration of `%s' does not match previous declaration at %w\n",
                                   e->name, &e->src);
                if (q->scope == GLOBAL)
                    IR->namesymbol(q);
                else if (e == nullptr) {
                    e = install_symbol(q->name, &externals_table, GLOBAL, ARENA_PERM);
                    e->type = q->type;
                    e->sclass = EXTERN;
                    e->src = token_pos;
                    IR->namesymbol(e);
                }
                q->u.alias = e;
            } else {
                report_error("undeclared identifier `%s'\n", q->name);
                q->sclass = AUTO;
                q->type = inttype;
                if (q->scope == GLOBAL)
                    IR->namesymbol(q);
                else
                    add_local(q);
            }
            t = next_token();
            if (crossref)
                record_symbol_use(q, &q->src);
            return symbol_tree(q);
        }
        if (crossref)
            record_symbol_use(tsym, &token_pos);
        if (tsym->sclass == ENUM)
            p = int_constant(tsym->u.enum_value);
        else {
            if (tsym->sclass == TYPEDEF) {
                report_error("illegal use of type name `%s'\n", tsym->name);
                // The name stands in as a value; a constant initializer
                // can hand it to the target, which needs its name.
                if (tsym->x.name == nullptr)
                    IR->namesymbol(tsym);
            }
            p = symbol_tree(tsym);
        }
        break;
    case FLOAT_CONSTANT:
    case INT_CONSTANT:
        p = new_tree(tree_op(CNST, tsym->type), tsym->type, nullptr, nullptr);
        p->u.value = tsym->u.c.value;
        break;
    case STRING_CONSTANT: {
        // A wide string is told by its element type, as the literal pool
        // tells it, so the two agree on the layout of the value even when
        // wide characters are one byte wide.
        Type *aty = tsym->type;
        Value v = {};
        if (unqual(aty->type) != widechar)
            v.pval = (void *)intern_string((const char *)tsym->u.c.value.pval, aty->size);
        else {
            unsigned long n = (unsigned long)(aty->size / widechar->size) * 4;
            void *copy = arena_allocate(n ? n : 1, ARENA_PERM);
            memcpy(copy, tsym->u.c.value.pval, n);
            v.pval = copy;
        }
        Symbol *c = find_or_make_constant(aty, v);
        if (c->u.c.loc == nullptr)
            c->u.c.loc = new_generated_symbol(STATIC, aty, GLOBAL);
        p = symbol_tree(c->u.c.loc);
        break;
    }
    case FIRSTARG:
        if (level > PARAM && current_function != nullptr
            && current_function->u.fn.callee != nullptr
            && current_function->u.fn.callee[0] != nullptr)
            p = symbol_tree(current_function->u.fn.callee[0]);
        else {
            report_error("illegal use of `%k'\n", t);
            p = int_constant(0);
        }
        break;
    default:
        report_error("illegal expression\n");
        p = int_constant(0);
        break;
    }
    t = next_token();
    return p;
}

Tree *symbol_tree(Symbol *p) {
    Type *ty = p->type != nullptr ? unqual(p->type) : voidptrtype;
    int op;
    if (p->scope == GLOBAL || p->sclass == STATIC)
        op = ADDRG;
    else if (p->scope == PARAM) {
        op = ADDRF;
        if (isstruct(ty) && !IR->wants_argb) {
            // The parameter holds the address of the structure; it is used
            // all the same.
            p->ref += ref_weight;
            Tree *e = new_tree(ADDRF + P, pointer_type(pointer_type(p->type)), nullptr, nullptr);
            e->u.sym = p;
            return indirection_tree(indirection_tree(e));
        }
    } else if (p->sclass == EXTERN) {
        assert(p->u.alias);
        p = p->u.alias;
        op = ADDRG;
    } else
        op = ADDRL;
    p->ref += ref_weight;
    Tree *e;
    if (ty->op == ARRAY || ty->op == FUNCTION)
        e = new_tree(op + P, p->type, nullptr, nullptr);
    else
        e = new_tree(op + P, pointer_type(p->type != nullptr ? p->type : ty), nullptr, nullptr);
    e->u.sym = p;
    if (isptr(e->type))
        e = indirection_tree(e);
    return e;
}

Tree *field_tree(Tree *p, const char *name) {
    Type *ty = p->type;
    if (isptr(ty))
        ty = pointee_type(unqual(ty));
    Field *q = field_reference(name, unqual(ty));
    if (q == nullptr) {
        report_error("unknown field `%s' of `%t'\n", name, unqual(ty));
        return indirection_tree(retype_tree(p, pointer_type(inttype)));
    }
    Type *rty;
    if (isarray(q->type)) {
        Type *ety = q->type->type;
        if (isconst(ty) && !isconst(ety))
            ety = qualify_type(CONST, ety);
        if (isvolatile(ty) && !isvolatile(ety))
            ety = qualify_type(VOLATILE, ety);
        rty = array_type(ety, ety->size > 0 ? q->type->size / ety->size : 0, q->type->align);
    } else {
        rty = q->type;
        if (isconst(ty) && !isconst(rty))
            rty = qualify_type(CONST, rty);
        if (isvolatile(ty) && !isvolatile(rty))
            rty = qualify_type(VOLATILE, rty);
        rty = pointer_type(rty);
    }
    if (pointer_check_function != nullptr && !is_address(p) && q->offset > 0)
        p = check_call_tree(rty, pointer_check_function, p, int_constant(q->offset));
    else
        p = fold_tree(ADDP, rty, p, constant_tree(signedptrtype, q->offset));
    if (q->bit_pos != 0) {
        p = new_tree(FIELD, unqual(rty)->type, indirection_tree(p), nullptr);
        p->u.field = q;
    } else if (!isarray(q->type))
        p = indirection_tree(p);
    return p;
}

Tree *address_tree(Tree *p) {
    Tree *q = p;
    for (;;)
        switch (generic(q->op)) {
        case RIGHT:
            assert(q->kids[0] || q->kids[1]);
            q = q->kids[1] != nullptr ? q->kids[1] : q->kids[0];
            continue;
        case ASGN:
            q = q->kids[1];
            continue;
        case COND: {
            // The value of a conditional lives in its temporary; without one
            // (an incomplete structure type) there is nothing to address.
            Symbol *t1 = q->u.sym;
            if (t1 == nullptr) {
                report_error("addressable object required\n");
                return value_tree(p);
            }
            q->u.sym = nullptr;
            q = symbol_tree(t1);
            continue;
        }
        case INDIR:
            if (q == p)
                return q->kids[0];
            q = q->kids[0];
            return right_tree(q->type, reduce_to_effects(p), q);
        default:
            report_error("addressable object required\n");
            return value_tree(p);
        }
}

Tree *lvalue_tree(Tree *p) {
    if (generic(p->op) != INDIR) {
        report_error("lvalue required\n");
        return value_tree(p);
    }
    if (unqual(p->type)->op == VOID)
        report_warning("`%t' used as an lvalue\n", p->type);
    return p->kids[0];
}

Tree *indirection_tree(Tree *p) {
    Type *ty = unqual(pointee_type(unqual(p->type)));
    return new_tree(tree_op(INDIR, ty), ty, p, nullptr);
}

Tree *decay_tree(Tree *p) {
    if (isarray(p->type))
        return retype_tree(p, pointer_type(unqual(p->type)->type));
    if (isfunc(p->type))
        return retype_tree(p, pointer_type(p->type));
    // The integral promotions read an unsigned bit field narrower than an
    // int as an int, since an int holds all its values.  The value of an
    // assignment to such a field has the field's type too.
    Tree *q = rightmost_tree(p);
    if (generic(q->op) == ASGN && generic(q->kids[0]->op) == FIELD)
        q = q->kids[0];
    if (generic(q->op) == FIELD && isunsigned(q->type)
        && q->u.field->bit_width < 8 * inttype->size)
        return cast_tree(p, inttype);
    return p;
}

// The value 1 or 0 of a truth operator.  Kept out of line, so that
// value_tree, which nearly every operand passes, saves no registers for it.
[[gnu::noinline]] static Tree *truth_value_tree(Tree *p) {
    return conditional_tree(p, int_constant(1), int_constant(0));
}

Tree *value_tree(Tree *p) {
    if (unqual(p->type)->op != VOID && is_truth_operator(rightmost_tree(p)->op))
        return truth_value_tree(p);
    return p;
}

Tree *condition_tree(Tree *p) {
    if (is_truth_operator(rightmost_tree(p)->op))
        return p;
    return equality_tree(NE, decay_tree(p), int_constant(0));
}

Tree *rightmost_of_right(Tree *p) {
    while (p != nullptr && generic(p->op) == RIGHT) {
        if (p->kids[1] != nullptr)
            p = p->kids[1];
        else if (p->kids[0] != nullptr)
            p = p->kids[0];
        else
            assert(0);
    }
    assert(p);
    return p;
}

// ------------------------------------------------------------------ calls

Tree *call_expression(Tree *f, Type *fty, SourcePos pos) {
    int n = 0;
    Tree *args = nullptr, *r = nullptr;
    Type *rty = unqual(fty->type);
    Symbol *t3 = nullptr;
    Type **proto = fty->u.fn.oldstyle ? nullptr : fty->u.fn.prototype;
    if (contains_call(f))
        r = f;
    if (isstruct(rty)) {
        t3 = new_temporary(AUTO, rty);
        if (rty->size == 0)
            report_error("illegal use of incomplete type `%t'\n", rty);
    }
    if (t != ')')
        for (;;) {
            Tree *q = decay_tree(assignment_expression(0));
            if (proto != nullptr && *proto != nullptr && *proto != voidtype) {
                q = value_tree(q);
                Type *aty = assignment_type(*proto, q);
                if (aty != nullptr)
                    q = cast_tree(q, aty);
                else
                    report_error("type error in argument %d to %s; found `%t' expected `%t'\n",
                                 n + 1, function_designation(f), q->type, *proto);
                Type *qty = unqual(q->type);
                if ((qty->op == INT || qty->op == UNSIGNED || qty->op == ENUM)
                    && qty->size != inttype->size)
                    q = cast_tree(q, promote_type(q->type));
                ++proto;
            } else {
                if (!fty->u.fn.oldstyle && proto != nullptr && *proto == nullptr)
                    report_error("too many arguments to %s\n", function_designation(f));
                q = value_tree(q);
                if (isarray(q->type) || q->type->size == 0)
                    report_error("type error in argument %d to %s; `%t' is illegal\n",
                                 n + 1, function_designation(f), q->type);
                else
                    q = cast_tree(q, promote_type(q->type));
            }
            if (!IR->wants_argb && isstruct(q->type)) {
                if (is_struct_call_result(q))
                    q = address_tree(q);
                else {
                    // The argument is copied and the copy passed by address.
                    Symbol *t1 = new_temporary(AUTO, unqual(q->type));
                    q = right_tree(pointer_type(t1->type),
                                   reduce_to_effects(symbol_assignment_tree(t1, q)),
                                   lvalue_tree(symbol_tree(t1)));
                }
            }
            if (q->type->size == 0)
                q->type = inttype;
            if (contains_call(q))
                r = r != nullptr ? right_tree(voidtype, r, q) : q;
            args = new_tree(tree_op(ARG, q->type), q->type, q, args);
            if (n < INT_MAX - 1)
                n++;
            if (strict_level >= 2 && n == 32)
                report_warning("more than 31 arguments in a call to %s\n", function_designation(f));
            if (t != ',')
                break;
            t = next_token();
        }
    expect_token(')');
    if (proto != nullptr && *proto != nullptr && *proto != voidtype)
        report_error("insufficient number of arguments to %s\n", function_designation(f));
    if (r != nullptr)
        args = right_tree(voidtype, r, args);
    Tree *e = call_tree(f, rty, args, t3);
    if (events.call_site != nullptr)
        apply_event_hooks(events.call_site, &pos, &e);
    return e;
}

Tree *call_tree(Tree *f, Type *ty, Tree *args, Symbol *t3) {
    if (args != nullptr)
        f = right_tree(f->type, args, f);
    if (isstruct(ty)) {
        assert(t3);
        return right_tree(ty, new_tree(CALLB, ty, f, address_tree(symbol_tree(t3))),
                          symbol_tree(t3));
    }
    Type *rty = unqual(ty);
    if (isenum(rty))
        rty = enum_integer_type(rty);
    if (rty->op == ARRAY || rty->op == FUNCTION)
        // An illegal return type, reported with the declaration: the call
        // yields an int so that the tree stays well formed.
        return new_tree(tree_op(CALL, inttype), inttype, f, nullptr);
    if (!isfloat(rty))
        rty = promote_type(rty);
    Tree *p = new_tree(tree_op(CALL, rty), rty, f, nullptr);
    if (isptr(ty) || p->type->size > ty->size)
        return cast_tree(p, ty);
    return p;
}

Tree *named_call_tree(Symbol *func, Type *ty, ...) {
    Tree *fp = decay_tree(symbol_tree(func));
    assert(isfunc(func->type));
    if (ty == nullptr)
        ty = unqual(func->type)->type;
    Tree *args = nullptr, *r = nullptr;
    va_list ap;
    va_start(ap, ty);
    for (Tree *e; (e = va_arg(ap, Tree *)) != nullptr;) {
        if (contains_call(e))
            r = r != nullptr ? right_tree(voidtype, r, e) : e;
        args = new_tree(tree_op(ARG, e->type), e->type, e, args);
    }
    va_end(ap);
    if (r != nullptr)
        args = right_tree(voidtype, r, args);
    return call_tree(fp, ty, args, nullptr);
}

namespace {

// Trees share subtrees (compound assignments and post-increments hold their
// operand several times), so a plain walk could take time exponential in the
// nesting.  The walk remembers the subtrees it has finished without finding a
// call; a subtree met again is skipped.  The memory is a direct-mapped cache
// stamped with the walk's number, so a lost entry only costs a second visit.
constexpr int CALL_CACHE_SIZE = 4096;
struct CallCacheEntry {
    Tree *tree;
    unsigned walk;
};
CallCacheEntry call_cache[CALL_CACHE_SIZE];
unsigned call_walk;

inline unsigned call_cache_slot(Tree *p) {
    uintptr_t a = (uintptr_t)p;
    return (unsigned)((a >> 4) ^ (a >> 16)) & (CALL_CACHE_SIZE - 1);
}

bool subtree_contains_call(Tree *p) {
    if (p == nullptr)
        return false;
    CallCacheEntry &slot = call_cache[call_cache_slot(p)];
    if (slot.tree == p && slot.walk == call_walk)
        return false;
    if (generic(p->op) == CALL)
        return true;
    if (IR->mulops_calls) {
        switch (p->op) {
        case MULI: case MULU: case DIVI: case DIVU: case MODI: case MODU:
            return true;
        default:
            break;
        }
    }
    if (subtree_contains_call(p->kids[0]) || subtree_contains_call(p->kids[1]))
        return true;
    CallCacheEntry &done = call_cache[call_cache_slot(p)];
    done.tree = p;
    done.walk = call_walk;
    return false;
}

}  // namespace

int contains_call(Tree *p) {
    if (++call_walk == 0) {
        memset(call_cache, 0, sizeof call_cache);
        call_walk = 1;
    }
    return subtree_contains_call(p);
}

int is_struct_call_result(Tree *p) {
    return generic(p->op) == RIGHT && p->kids[0] != nullptr && p->kids[0]->op == CALLB
        && p->kids[1] != nullptr && p->kids[1]->op == INDIRB
        && is_address(p->kids[1]->kids[0]) && p->kids[1]->kids[0]->u.sym->temporary;
}

const char *function_designation(Tree *f) {
    if (is_address(f))
        return format_to_interned_string("`%s'", f->u.sym->name);
    return "a function";
}

Tree *check_call_tree(Type *pty, Symbol *func, Tree *p, Tree *e) {
    if (isarray(pty))
        return retype_tree(check_call_tree(array_to_pointer(pty), func, p, e), pty);
    if (!isfunc(func->type))
        // A program that redeclared the checking function as an object has
        // been told so; the pointer goes unchecked.
        return retype_tree(p, pty);
    Type *ty = unqual(p->type);
    if (ty->op == POINTER)
        ty = unqual(ty->type);
    Tree *file = file_name_tree();
    return named_call_tree(func, pty, p, e, int_constant(ty->size), int_constant(ty->align),
                           file, int_constant((int)current_line), (Tree *)nullptr);
}

Tree *null_check_tree(Tree *p) {
    if (constant_required == 0 && null_check_function != nullptr && isptr(p->type)
        && isfunc(null_check_function->type)) {
        p = value_tree(p);
        if (strcmp(null_check_function->name, "_YYnull") == 0) {
            // The pointer is saved in a temporary; only a null pointer calls
            // the checking function, with the file name and the line.
            Symbol *t1 = new_temporary(REGISTER, voidptrtype);
            Tree *file = file_name_tree();
            Tree *test = condition_tree(symbol_assignment_tree(t1, cast_tree(p, voidptrtype)));
            Tree *call = named_call_tree(null_check_function, voidtype, file,
                                         int_constant((int)current_line), (Tree *)nullptr);
            p = right_tree(p->type, new_tree(OR, voidtype, test, call), symbol_tree(t1));
        } else
            p = check_call_tree(p->type, null_check_function, p, int_constant(0));
    }
    return p;
}
