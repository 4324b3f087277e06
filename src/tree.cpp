// Expression trees: allocation, the printable names of operators, the
// reduction of a discarded value to the parts that have effects, and the
// numbering table that trace printing uses.  Trees come from one bump arena
// and are released with it, so nothing here frees a tree; subtrees may be
// shared, and the DAG conversion relies on that identity.
#include "ansic.h"

int tree_arena = ARENA_STMT;

const char *const operator_names[LAST_GENERIC_INDEX] = {
    "",     "CNST",  "ARG",  "ASGN", "INDIR", "CVC",  "CVD",   "CVF",  "CVI",
    "CVP",  "CVS",   "CVU",  "NEG",  "CALL",  "*LOAD*", "RET", "ADDRG", "ADDRF",
    "ADDRL", "ADD",  "SUB",  "LSH",  "MOD",   "RSH",  "BAND",  "BCOM", "BOR",
    "BXOR", "DIV",   "MUL",  "EQ",   "GE",    "GT",   "LE",    "LT",   "NE",
    "JUMP", "LABEL", "AND",  "NOT",  "OR",    "COND", "RIGHT", "FIELD",
};
static_assert(NELEMS(operator_names) == LAST_GENERIC_INDEX, "one name per generic operator");

const char *const suffix_names[16] = {
    "0", "F", "D", "C", "S", "I", "U", "P", "V", "B", "10", "11", "12", "13", "14", "15",
};

const char *operator_name(int op) {
    int g = generic(op);
    if (g >= AND && g <= FIELD && opsize(op) == 0)
        return operator_names[opindex(op)];
    int index = opindex(op);
    const char *name = index >= 1 && index < LAST_GENERIC_INDEX ? operator_names[index]
                                                                : intern_decimal(index);
    const char *size = opsize(op) > 0 ? intern_decimal(opsize(op)) : "";
    return format_to_interned_string("%s%s%s", name, suffix_names[optype(op)], size);
}

// Every later walk of a tree, and of the DAG and the instructions made from
// it, recurses once or more for each level, the code generator's walks with
// the largest frames.  A left-associative chain ("x+x+...+x") or a long
// postfix chain is parsed without recursion but still makes one level per
// operator, so the depth is bounded where trees are made: beyond the bound
// no walk could be sure of the host's stack.
constexpr int TREE_DEPTH_LIMIT = 2000;

static Tree *fill_tree(Tree *p, int op, Type *ty, Tree *left, Tree *right) {
    memset((void *)p, 0, sizeof *p);
    p->op = op;
    p->type = ty;
    p->kids[0] = left;
    p->kids[1] = right;
    int depth = left != nullptr ? left->depth : 0;
    if (right != nullptr && right->depth > depth)
        depth = right->depth;
    p->depth = depth + 1;
    if (p->depth > TREE_DEPTH_LIMIT) {
        report_error("expression nested too deeply\n");
        exit(1);
    }
    return p;
}

[[gnu::noinline]] static Tree *new_tree_in_new_block(int op, Type *ty, Tree *left, Tree *right) {
    return fill_tree((Tree *)arena_allocate_slow(sizeof(Tree), tree_arena), op, ty, left, right);
}

// Trees are made by the hundred thousand; the common case, a block with
// room, saves no registers for the rare one.
Tree *new_tree(int op, Type *ty, Tree *left, Tree *right) {
    Tree *p = (Tree *)arena_allocate_in_line(sizeof(Tree), tree_arena);
    if (p == nullptr)
        return new_tree_in_new_block(op, ty, left, right);
    return fill_tree(p, op, ty, left, right);
}

Tree *parse_in_arena(Tree *(*parse)(int), int token, int arena) {
    int saved = tree_arena;
    tree_arena = arena;
    Tree *p = parse(token);
    tree_arena = saved;
    return p;
}

// Reduction of discarded values.  elision_count limits "expression with no
// effect elided" to one warning per reduce_to_effects call; a void-typed
// expression raises it first, so a cast to void silences the warning for the
// rest of the reduction.
static int elision_count;

static void warn_elided() {
    if (elision_count == 0)
        report_warning("expression with no effect elided\n");
    elision_count++;
}

// Whether q is a call, or a call seen through conversions.
static bool converts_call(Tree *q) {
    while (generic(q->op) == CVF || generic(q->op) == CVI || generic(q->op) == CVP
           || generic(q->op) == CVU)
        q = q->kids[0];
    return generic(q->op) == CALL;
}

static Tree *reduce_tree_to_effects(Tree *p);

// The sequence of the effects of two operands, the right one reduced first.
static Tree *reduced_pair(Tree *p) {
    Tree *r = reduce_tree_to_effects(p->kids[1]);
    Tree *l = reduce_tree_to_effects(p->kids[0]);
    if (l == nullptr && r == nullptr)
        return nullptr;
    return new_tree(RIGHT, p->type, l, r);
}

static Tree *reduce_tree_to_effects(Tree *p) {
    if (p == nullptr)
        return nullptr;
    if (p->type == voidtype)
        elision_count++;
    switch (generic(p->op)) {
    case CNST: case ADDRG: case ADDRF: case ADDRL:
        if (constant_required)
            return p;
        warn_elided();
        return nullptr;
    case ARG: case ASGN: case CALL: case JUMP: case LABEL:
        return p;
    case INDIR: {
        if (p->type->size == 0 && unqual(p->type) != voidtype)
            report_warning("reference to `%t' elided\n", p->type);
        Type *at = p->kids[0]->type;
        if (at->op == POINTER && isvolatile(at->type))
            report_warning("reference to `volatile %t' elided\n", p->type);
        warn_elided();
        return reduce_tree_to_effects(p->kids[0]);
    }
    case NEG: case BCOM: case NOT: case FIELD:
        warn_elided();
        return reduce_tree_to_effects(p->kids[0]);
    // The conversion of a discarded call result, such as the narrowing of
    // a function's promoted unsigned short or float result, does nothing
    // the program can see, so it draws no warning.
    case CVF:
        if ((optype(p->op) == I || p->type->size < p->kids[0]->type->size)
            && !converts_call(p->kids[0]))
            warn_elided();
        return reduce_tree_to_effects(p->kids[0]);
    case CVI:
        if ((optype(p->op) == I || optype(p->op) == U)
            && p->type->size < p->kids[0]->type->size && !converts_call(p->kids[0]))
            warn_elided();
        return reduce_tree_to_effects(p->kids[0]);
    case CVP: case CVU:
        if (((optype(p->op) == U && p->type->size < p->kids[0]->type->size)
             || (optype(p->op) == I && p->type->size <= p->kids[0]->type->size))
            && !converts_call(p->kids[0]))
            warn_elided();
        return reduce_tree_to_effects(p->kids[0]);
    // The reduced forms of AND, OR and COND are new trees: the operand being
    // reduced may also be used as a value elsewhere (the left side of a
    // compound assignment is), and that use must still see its conditions.
    case AND: case OR: {
        Tree *r = reduce_tree_to_effects(p->kids[1]);
        if (r == nullptr)
            return reduce_tree_to_effects(p->kids[0]);
        return r == p->kids[1] ? p : new_tree(p->op, p->type, p->kids[0], r);
    }
    case COND: {
        Tree *q = p->kids[1];
        assert(q && q->op == RIGHT);
        // With a temporary, each arm assigns it; only the assigned values
        // need evaluating now.
        Tree *arms[2];
        for (int i = 0; i < 2; i++)
            if (p->u.sym != nullptr && q->kids[i] != nullptr && generic(q->kids[i]->op) == ASGN)
                arms[i] = reduce_tree_to_effects(q->kids[i]->kids[1]);
            else
                arms[i] = reduce_tree_to_effects(q->kids[i]);
        if (arms[0] == nullptr && arms[1] == nullptr)
            return reduce_tree_to_effects(p->kids[0]);
        Tree *c = new_tree(COND, p->type, p->kids[0], new_tree(RIGHT, q->type, arms[0], arms[1]));
        c->u.sym = nullptr;
        return c;
    }
    case RIGHT: {
        Tree *l = p->kids[0], *r = p->kids[1];
        if (r == nullptr)
            return reduce_tree_to_effects(l);
        if (l != nullptr && l->op == CALLB && r->op == INDIRB)
            return l;
        // x++ is RIGHT(RIGHT(x, x = x + 1), x): only the assignment remains.
        if (l != nullptr && l->op == RIGHT && l->kids[0] == r)
            return l->kids[1];
        return reduced_pair(p);
    }
    case ADD: case SUB: case LSH: case MOD: case RSH: case BAND: case BOR: case BXOR:
    case DIV: case MUL: case EQ: case GE: case GT: case LE: case LT: case NE:
        warn_elided();
        return reduced_pair(p);
    default:
        assert(0);
        return nullptr;
    }
}

Tree *reduce_to_effects(Tree *p) {
    elision_count = 0;
    return reduce_tree_to_effects(p);
}

// The trace print table numbers trees and DAG nodes from 1 within one print;
// row 0 is no id.  It starts with room for 500 rows and doubles in the
// permanent arena when a print meets more distinct trees or nodes.
static PrintId initial_print_ids[500];
static PrintId *print_ids = initial_print_ids;
static int print_id_rows = NELEMS(initial_print_ids);
static int print_id_count = 1;

int tree_print_id(void *p) {
    if (print_id_count >= print_id_rows) {
        int rows = 2 * print_id_rows;
        PrintId *grown = (PrintId *)arena_allocate_array(rows, sizeof(PrintId), ARENA_PERM);
        memcpy((void *)grown, (void *)print_ids, print_id_rows * sizeof(PrintId));
        memset((void *)(grown + print_id_rows), 0, print_id_rows * sizeof(PrintId));
        print_ids = grown;
        print_id_rows = rows;
    }
    print_ids[print_id_count].tree = p;  // the sentinel ends the search
    int i = 1;
    while (print_ids[i].tree != p)
        i++;
    if (i == print_id_count) {
        print_ids[i].printed = 0;
        print_id_count++;
    }
    return i;
}

PrintId *tree_print_entry(int id) {
    if (id == 0) {
        print_id_count = 1;
        return nullptr;
    }
    assert(id > 0 && id < print_id_count);
    return &print_ids[id];
}
