// DAGs, forests and the code list.
//
// Expression trees become forests of DAG nodes.  Within one forest equal
// subexpressions share one node, found through a small hash table keyed by
// pointer identity; the table is emptied whenever a store, call, label or
// jump may change what a node stands for.  Control flow inside expressions is
// lowered to conditional jumps between numbered labels, and everything that
// must happen in order becomes a root of the forest.  The roots form a circle
// through `link` whose newest member is `forest`, so appending is constant
// time and a flush cuts the circle into a list that starts with the oldest
// root.  When the target cannot take shared nodes, a flush first routes every
// value used more than once through a compiler temporary.
//
// Each function body is a doubly linked code list of block boundaries,
// locals, derived addresses, source points, labels, forests, jumps and
// switch tables.  The target walks it twice from its `function`: once to lay
// out frames and select code (`generate_code_list`), once to write the code
// (`emitcode`).  After an error both walks do nothing.
#include "ansic.h"

#include <climits>
#include <cstddef>

Node *forest;
int node_count;
CodeEntry code_start = {CODE_START, nullptr, nullptr, {}};
CodeEntry *code_last = &code_start;

namespace {

constexpr int NODE_BUCKETS = 16;

Node *node_buckets[NODE_BUCKETS];
// The root before the newest one, when it is known; it lets the root that
// a conditional arm ends with be taken back in constant time.
Node *forest_before;
// The hidden result-address argument of a structure-returning call, while
// its arguments are converted left to right.
Tree *first_argument;
Node **undag_tail;
// Whether the first code-list walk prunes cheap temporaries: -1 until the
// first walk of the run decides it from the target's `wants_dag`.
int prune_switch = -1;

bool is_address_op(int op) {
    int g = generic(op);
    return g == ADDRG || g == ADDRF || g == ADDRL;
}

// The operator of the node made from a tree: the tree's operator plus its
// size.  Addresses take the size of a pointer, as do arrays; block
// operators and the void-only operators carry no size.
inline int node_operator(Tree *tp) {
    int op = tp->op;
    if (is_address_op(op))
        return op + (voidptrtype->size << 10);
    if (optype(op) == B || optype(op) == V)
        switch (op) {
        case ARGB:
        case ASGNB:
        case CALLB:
        case INDIRB:
        case CALLV:
        case JUMPV:
        case LABELV:
        case CVC + V:
            return op;
        default:
            break;
        }
    Type *ty = unqual(tp->type);
    return op + ((ty->op == ARRAY ? voidptrtype->size : ty->size) << 10);
}

// Shifts that stay defined for counts at or beyond the host word.
unsigned shift_left(unsigned u, int n) { return n < 0 || n >= 32 ? 0 : u << n; }

// The low bit_width bits of a field, all ones when the field is as wide as
// an unsigned int.
unsigned field_mask(Field *f) {
    int w = f->bit_width;
    if (w >= 8 * unsignedtype->size || w >= 32)
        return ~0u;
    return (1u << w) - 1;
}

bool constant_is_nonzero(Type *ty, Value v) {
    switch (ty->op) {
    case FLOAT:
        return v.dval != 0.0;
    case POINTER:
        return v.pval != nullptr;
    default:
        return v.uval != 0;
    }
}

int negated_comparison(int g) {
    switch (g) {
    case EQ: return NE;
    case NE: return EQ;
    case GE: return LT;
    case LT: return GE;
    case GT: return LE;
    case LE: return GT;
    default: break;
    }
    assert(0);
    return g;
}

void count_call(void) {
    if (current_function != nullptr)
        current_function->u.fn.ncalls++;
}

// A bit-field read: the unit's load shifted and masked.  A signed field is
// shifted to the top of the unit and back, so that its sign spreads.
[[gnu::noinline]] Node *bit_field_read(Tree *tp) {
    Field *f = tp->u.field;
    Tree *q = tp->kids[0];
    int w = f->bit_width, pos = f->bit_pos;
    int bits = 8 * unqual(f->type)->size;
    Tree *e;
    if (w >= bits)
        e = q;
    else if (unqual(tp->type)->op == INT) {
        int n = bits - w - (pos - 1);
        e = shift_tree(RSH, shift_tree(LSH, q, constant_tree(inttype, n)),
                       constant_tree(inttype, n + pos - 1));
    } else
        e = integer_operator_tree(BAND, shift_tree(RSH, q, constant_tree(inttype, pos - 1)),
                                  constant_tree(unsignedtype, field_mask(f)));
    return tree_to_dag(e, 0, 0);
}

// A bit-field store: the unit is read, the field's bits replaced, and the
// unit written back.  Storing 0 or all ones needs only one BAND or BOR.
[[gnu::noinline]] Node *bit_field_store(Tree *tp) {
    Tree *k0 = tp->kids[0], *v = tp->kids[1];
    Field *f = k0->u.field;
    Tree *x = k0->kids[0];
    assert(x != nullptr && generic(x->op) == INDIR);
    reset_node_table();
    Node *l = tree_to_dag(lvalue_tree(x), 0, 0);
    int bits = 8 * unqual(f->type)->size;
    Tree *e = v;
    if (f->bit_width < bits) {
        unsigned fmask = field_mask(f), mask = shift_left(fmask, f->bit_pos - 1);
        bool intconst = generic(v->op) == CNST && (optype(v->op) == I || optype(v->op) == U);
        if (intconst && v->u.value.uval == 0)
            e = integer_operator_tree(BAND, x, constant_tree(unsignedtype, ~mask));
        else if (intconst && (v->u.value.uval & fmask) == fmask)
            e = integer_operator_tree(BOR, x, constant_tree(unsignedtype, mask));
        else {
            tree_to_dag(v, 0, 0);
            Tree *unit = integer_operator_tree(BAND, indirection_tree(lvalue_tree(x)),
                                               constant_tree(unsignedtype, ~mask));
            Tree *field = integer_operator_tree(
                BAND,
                shift_tree(LSH, cast_tree(v, unsignedtype),
                           constant_tree(unsignedtype, (unsigned)(f->bit_pos - 1))),
                constant_tree(unsignedtype, mask));
            e = integer_operator_tree(BOR, unit, field);
        }
    }
    Node *r = tree_to_dag(e, 0, 0);
    int op = ASGN + type_suffix_code(e->type);
    Node *p = make_node(op, l, r, int_constant_symbol(unqual(v->type)->size));
    p->syms[1] = int_constant_symbol(unqual(v->type)->align);
    append_root(p);
    reset_node_table();
    return tree_to_dag(v, 0, 0);
}

// A call.  Without `wants_callb`, a structure-returning call passes the
// address of its result as a hidden argument: the first one listed when
// arguments go left to right, the last one otherwise.
[[gnu::noinline]] Node *call_node(Tree *tp) {
    Tree *k0 = tp->kids[0], *k1 = tp->kids[1];
    Tree *saved = first_argument;
    first_argument = nullptr;
    Node *p;
    if (tp->op == CALLB && !IR->wants_callb) {
        Tree *arg = new_tree(ARGP, k1->type, k1, nullptr);
        if (IR->left_to_right)
            first_argument = arg;
        Node *l = tree_to_dag(k0, 0, 0);
        if (!IR->left_to_right || first_argument != nullptr) {
            first_argument = nullptr;
            tree_to_dag(arg, 0, 0);
        }
        p = make_node(CALLV, l, nullptr, nullptr);
    } else {
        Node *l = tree_to_dag(k0, 0, 0);
        Node *r = tree_to_dag(k1, 0, 0);
        p = make_node(node_operator(tp), l, r, nullptr);
    }
    assert(isptr(k0->type) && isfunc(unqual(k0->type)->type));
    Symbol *f = arena_new<Symbol>(ARENA_FUNC);
    f->type = unqual(unqual(k0->type)->type);
    p->syms[0] = f;
    append_root(p);
    reset_node_table();
    count_call();
    first_argument = saved;
    return p;
}

[[gnu::noinline]] void argument_node(Tree *tp) {
    if (IR->left_to_right)
        tree_to_dag(tp->kids[1], 0, 0);
    if (first_argument != nullptr) {
        Tree *arg = first_argument;
        first_argument = nullptr;
        tree_to_dag(arg, 0, 0);
    }
    Node *l = tree_to_dag(tp->kids[0], 0, 0);
    Node *p = make_node(node_operator(tp), l, nullptr, nullptr);
    p->syms[0] = int_constant_symbol(unqual(tp->type)->size);
    p->syms[1] = int_constant_symbol(unqual(tp->type)->align);
    append_root(p);
    if (!IR->left_to_right)
        tree_to_dag(tp->kids[1], 0, 0);
}

[[gnu::noinline]] void comparison_node(Tree *tp, int tlab, int flab) {
    assert(tp->u.sym == nullptr);
    assert(errcnt > 0 || tlab != 0 || flab != 0);
    Node *l = tree_to_dag(tp->kids[0], 0, 0);
    Node *r = tree_to_dag(tp->kids[1], 0, 0);
    if (l == nullptr || r == nullptr) {
        // Only a tree that an error already spoiled lacks an operand.
        assert(errcnt > 0);
        return;
    }
    if (errcnt == 0) {
        assert(opkind(l->op) == opkind(r->op));
        assert(optype(tp->op) == optype(l->op));
    }
    Node *p = nullptr;
    if (tlab)
        p = make_node(generic(tp->op) + opkind(l->op), l, r, find_or_make_label(tlab));
    else if (flab)
        p = make_node(negated_comparison(generic(tp->op)) + opkind(l->op), l, r,
                      find_or_make_label(flab));
    if (p != nullptr) {
        append_root(p);
        p->syms[0]->ref += 1.0f;
    }
}

// The arm of a conditional expression may end with a label; it is equated
// to the label that follows the arm instead of being listed twice.
void merge_trailing_label(int lab) {
    if (forest != nullptr && forest->op == LABELV) {
        equate_label(forest->syms[0], find_or_make_label(lab));
        remove_last_root();
    }
}

inline bool is_call_like(Node *p) {
    int g = generic(p->op);
    if (g == CALL)
        return true;
    return IR->mulops_calls && (g == MUL || g == DIV || g == MOD) &&
           (optype(p->op) == I || optype(p->op) == U);
}

void append_undag_root(Node *p) {
    p->link = nullptr;
    *undag_tail = p;
    undag_tail = &p->link;
}

Node *temporary_load_node(Node *p) {
    Symbol *tmp = p->syms[2];
    assert(tmp != nullptr);
    if (--p->count == 0)
        p->syms[2] = nullptr;
    Node *a = make_node(ADDRL + type_suffix_code(voidptrtype),
                        nullptr, nullptr, tmp);
    Node *q = make_node(INDIR + type_suffix_code(tmp->type), a,
                        nullptr, nullptr);
    q->count = 1;
    return q;
}

Node *temporary_assignment_node(Symbol *tmp, Node *p) {
    Node *a = make_node(ADDRL + type_suffix_code(voidptrtype),
                        nullptr, nullptr, tmp);
    Node *q = make_node(ASGN + type_suffix_code(tmp->type), a, p,
                        int_constant_symbol(tmp->type->size));
    q->syms[1] = int_constant_symbol(tmp->type->align);
    return q;
}

Node *undag_node(Node *p, int listed);

void undag_kids(Node *p) {
    if (p->kids[0] != nullptr)
        p->kids[0] = undag_node(p->kids[0], 0);
    if (p->kids[1] != nullptr)
        p->kids[1] = undag_node(p->kids[1], 0);
}

// A node used more than once, or a call-like node whose value is used:
// its value goes to a temporary, except for addresses of locals and
// parameters and for block loads, which are as cheap to copy.
[[gnu::noinline]] Node *undag_shared_node(Node *p, int listed) {
    int g = generic(p->op);
    if ((g == ADDRL || g == ADDRF) && optype(p->op) == P) {
        assert(!listed);
        Node *q = make_node(p->op, nullptr, nullptr, p->syms[0]);
        q->count = 1;
        return q;
    }
    if (p->op == INDIRB) {
        Node *q = make_node(p->op, p->kids[0], nullptr, nullptr);
        q->count = 1;
        undag_kids(q);
        return q;
    }
    undag_kids(p);
    Symbol *tmp = new_temporary(REGISTER, type_for_suffix_size(optype(p->op), opsize(p->op)));
    assert(!tmp->defined);
    tmp->ref = 1.0f;
    tmp->u.t.cse = p;
    p->syms[2] = tmp;
    append_undag_root(temporary_assignment_node(tmp, p));
    if (!listed)
        return temporary_load_node(p);
    return p;
}

// Most nodes have one user and stay where they are; only their kids are
// visited.
Node *undag_node(Node *p, int listed) {
    if (p->syms[2] != nullptr)
        return temporary_load_node(p);
    if (p->count <= 1 && (p->count == 0 || !is_call_like(p))) {
        undag_kids(p);
        return p;
    }
    return undag_shared_node(p, listed);
}

// Pruning of the temporaries that undag made, during the first walk.
Node *substitute_temporaries(Node *p) {
    if (p == nullptr)
        return nullptr;
    if (generic(p->op) == INDIR && p->kids[0] != nullptr && generic(p->kids[0]->op) == ADDRL) {
        Symbol *t = p->kids[0]->syms[0];
        if (t->temporary && t->u.t.substitute != nullptr) {
            Node *c = t->u.t.cse, *q;
            if (generic(c->op) == INDIR && is_address_op(c->kids[0]->op)) {
                Node *a = make_node(c->kids[0]->op, nullptr, nullptr, c->kids[0]->syms[0]);
                q = make_node(c->op, a, nullptr, nullptr);
            } else {
                assert(generic(c->op) == ADDRG);
                q = make_node(c->op, nullptr, nullptr, c->syms[0]);
            }
            q->count = 1;
            return q;
        }
    }
    p->kids[0] = substitute_temporaries(p->kids[0]);
    p->kids[1] = substitute_temporaries(p->kids[1]);
    return p;
}

// Drops the assignments of temporaries whose value is as cheap to fetch
// again as to keep: a register variable, or, when the target put the
// temporary in memory, any variable or global address.
Node *prune_temporaries(Node *list) {
    int removed = 0;
    Node *head = nullptr, **tail = &head;
    for (Node *p = list, *next; p != nullptr; p = next) {
        next = p->link;
        if (removed > 0) {
            p->kids[0] = substitute_temporaries(p->kids[0]);
            p->kids[1] = substitute_temporaries(p->kids[1]);
        }
        if (generic(p->op) == ASGN && generic(p->kids[0]->op) == ADDRL &&
            p->kids[0]->syms[0]->temporary && p->kids[0]->syms[0]->u.t.cse == p->kids[1]) {
            Symbol *t = p->kids[0]->syms[0];
            Node *v = p->kids[1];
            if (!t->defined) {
                IR->local(t);
                t->defined = 1;
            }
            bool load = generic(v->op) == INDIR && is_address_op(v->kids[0]->op);
            if ((load && v->kids[0]->syms[0]->sclass == REGISTER) ||
                (load && t->sclass == AUTO) || (generic(v->op) == ADDRG && t->sclass == AUTO)) {
                t->u.t.substitute = t;
                removed++;
                p->link = nullptr;
                continue;
            }
        }
        *tail = p;
        tail = &p->link;
    }
    *tail = nullptr;
    return head;
}

void equate_forest_labels(Node *list) {
    for (Node *p = list; p != nullptr; p = p->link)
        switch (generic(p->op)) {
        case JUMP:
            if (p->kids[0] != nullptr && generic(p->kids[0]->op) == ADDRG &&
                optype(p->kids[0]->op) == P)
                p->kids[0]->syms[0] = equated(p->kids[0]->syms[0]);
            break;
        case LABEL:
            assert(p->syms[0] == equated(p->syms[0]));
            break;
        case EQ:
        case GE:
        case GT:
        case LE:
        case LT:
        case NE:
            assert(p->syms[0] != nullptr);
            p->syms[0] = equated(p->syms[0]);
            break;
        default:
            break;
        }
}

bool parameter_forms_differ(Symbol *callee, Symbol *caller) {
    return callee->sclass != caller->sclass || callee->type != caller->type;
}

void describe_block_symbol(Symbol *p, void *) {
    if (!isfunc(p->type) && (p->sclass == EXTERN || p->sclass == STATIC)) {
        if (IR->dbgsymbol != nullptr)
            IR->dbgsymbol(p);
    } else if (p->sclass == TYPEDEF || p->sclass == 0) {
        if (IR->dbgtype != nullptr)
            IR->dbgtype(p);
    }
}

FILE *dag_stream;

void print_dag_node(Node *p, int lev) {
    int id = tree_print_id(p);
    print_to_stream(dag_stream, "%c%d%s", lev == 0 ? '\'' : '#', id,
                    id < 10 ? "   " : id < 100 ? "  " : " ");
    print_to_stream(dag_stream, "%s count=%d", operator_name(p->op), p->count);
    for (int i = 0; i < 2 && p->kids[i] != nullptr; i++)
        print_to_stream(dag_stream, " #%d", tree_print_id(p->kids[i]));
    if (generic(p->op) == CALL && p->syms[0] != nullptr && p->syms[0]->type != nullptr)
        print_to_stream(dag_stream, " {%t}", p->syms[0]->type);
    else
        for (int i = 0; i < 3 && p->syms[i] != nullptr; i++)
            if (p->syms[i]->name != nullptr)
                print_to_stream(dag_stream, " %s", p->syms[i]->name);
            else
                print_to_stream(dag_stream, " %p", (void *)p->syms[i]);
    print_to_stream(dag_stream, "\n");
}

void print_dag_subtree(Node *p, int lev) {
    PrintId *entry = tree_print_entry(tree_print_id(p));
    if (entry->printed)
        return;
    entry->printed = 1;
    for (int i = 0; i < 2; i++)
        if (p->kids[i] != nullptr)
            print_dag_subtree(p->kids[i], lev + 1);
    print_dag_node(p, lev);
}

}  // namespace

// A node is cleared in its three parts, the front end's fields, the code
// generator's and the table link: as one block of its size the compiler
// clears it with a string instruction that costs twice the stores.
static_assert(offsetof(Node, hash_next) == offsetof(Node, x) + sizeof(NodeGen) &&
                  sizeof(Node) == offsetof(Node, hash_next) + sizeof(Node *),
              "the parts of a node that fill_node clears cover the whole node");

static Node *fill_node(Node *p, int op, Node *left, Node *right, Symbol *sym) {
    memset((void *)p, 0, offsetof(Node, x));
    memset((void *)&p->x, 0, sizeof p->x);
    p->hash_next = nullptr;
    p->op = (short)op;
    p->kids[0] = left;
    p->kids[1] = right;
    p->syms[0] = sym;
    if (left != nullptr)
        left->count++;
    if (right != nullptr)
        right->count++;
    return p;
}

[[gnu::noinline]] static Node *make_node_in_new_block(int op, Node *left, Node *right,
                                                      Symbol *sym) {
    return fill_node((Node *)arena_allocate_slow(sizeof(Node), ARENA_FUNC), op, left, right, sym);
}

// The common case, a block with room, saves no registers for the rare one.
Node *make_node(int op, Node *left, Node *right, Symbol *sym) {
    Node *p = (Node *)arena_allocate_in_line(sizeof(Node), ARENA_FUNC);
    if (p == nullptr)
        return make_node_in_new_block(op, left, right, sym);
    return fill_node(p, op, left, right, sym);
}

static unsigned node_bucket(int op, Symbol *sym) {
    return ((unsigned)opindex(op) ^ (unsigned)((uintptr_t)sym >> 2)) & (NODE_BUCKETS - 1);
}

// Makes a node and enters it at the head of its bucket.  Kept out of
// line, so that a search that finds its node costs no more than the walk
// of its chain.
[[gnu::noinline]] static Node *enter_new_node(int op, Node *left, Node *right, Symbol *sym) {
    assert(generic(op) != INDIR || sym == nullptr);  // as kill_loads relies on
    Node *p = make_node(op, left, right, sym);
    unsigned h = node_bucket(p->op, p->syms[0]);
    p->hash_next = node_buckets[h];
    node_buckets[h] = p;
    node_count++;
    return p;
}

Node *find_or_make_node(int op, Node *left, Node *right, Symbol *sym) {
    for (Node *p = node_buckets[node_bucket(op, sym)]; p != nullptr; p = p->hash_next)
        if (p->op == (short)op && p->kids[0] == left && p->kids[1] == right && p->syms[0] == sym)
            return p;
    return enter_new_node(op, left, right, sym);
}

void reset_node_table(void) {
    if (node_count > 0)
        memset(node_buckets, 0, sizeof node_buckets);
    node_count = 0;
}

// Loads are entered with no symbol, and a node's bucket depends only on its
// generic operator and its symbol: every load in the table is in the one
// bucket of INDIR with no symbol, which is all that needs walking.
void kill_loads(Symbol *sym) {
    for (Node **q = &node_buckets[node_bucket(INDIR, nullptr)]; *q != nullptr;) {
        Node *p = *q;
        Node *a = p->kids[0];
        if (generic(p->op) == INDIR &&
            (a == nullptr || !is_address_op(a->op) || a->syms[0] == sym)) {
            *q = p->hash_next;
            node_count--;
        } else
            q = &p->hash_next;
    }
}

void append_root(Node *p) {
    if (p == nullptr || p->link != nullptr)
        return;
    if (forest != nullptr) {
        p->link = forest->link;
        forest->link = p;
    } else
        p->link = p;
    forest_before = forest;
    forest = p;
}

void remove_last_root(void) {
    assert(forest != nullptr);
    Node *p = forest;
    if (p->link == p)
        forest = nullptr;
    else {
        Node *q = forest_before;
        if (q == nullptr)
            for (q = p->link; q->link != p; q = q->link)
                ;
        q->link = p->link;
        forest = q;
    }
    p->link = nullptr;
    forest_before = nullptr;
}

void label_node(int lab) {
    Symbol *label = find_or_make_label(lab);
    if (forest != nullptr && forest->op == LABELV)
        equate_label(label, forest->syms[0]);
    else
        append_root(make_node(LABELV, nullptr, nullptr, label));
    reset_node_table();
}

static Node *convert_tree(Tree *tp, int tlab, int flab);

// A missing tree and one already converted cost no more than a test, here
// and at every recursive use in this file, where this is inlined.
Node *tree_to_dag(Tree *tp, int tlab, int flab) {
    if (tp == nullptr)
        return nullptr;
    if (tp->node != nullptr)
        return tp->node;
    return convert_tree(tp, tlab, flab);
}

// The larger and rarer cases of convert_tree, each out of line, so that the
// conversion of the common operators saves few registers.

[[gnu::noinline]] static void and_or_node(Tree *tp, int tlab, int flab) {
    Tree *k0 = tp->kids[0], *k1 = tp->kids[1];
    int g = generic(tp->op);
    // The second operand runs only on one path, and its first use of a
    // shared node is where that node gets computed.  A node made before
    // the operator but not yet used (the target of an assignment whose
    // value holds this condition, say) must therefore not be shared
    // inside it, at any depth of nesting: it would be computed on one
    // path and used after the paths join.
    reset_node_table();
    int shared = g == AND ? flab : tlab;
    if (shared) {
        tree_to_dag(k0, g == AND ? 0 : tlab, g == AND ? flab : 0);
        tree_to_dag(k1, g == AND ? 0 : tlab, g == AND ? flab : 0);
    } else {
        int L = reserve_label_numbers(1);
        if (g == AND) {
            tree_to_dag(k0, 0, L);
            tree_to_dag(k1, tlab, 0);
        } else {
            tree_to_dag(k0, L, 0);
            tree_to_dag(k1, 0, flab);
        }
        label_node(L);
    }
}

[[gnu::noinline]] static Node *conditional_node(Tree *tp, int tlab, int flab) {
    (void)tlab, (void)flab;
    Tree *k0 = tp->kids[0], *k1 = tp->kids[1];
    Node *p = nullptr;
    assert(tlab == 0 && flab == 0);
    assert(k1 != nullptr && k1->op == RIGHT);
    if (tp->u.sym != nullptr)
        add_local(tp->u.sym);
    int L = reserve_label_numbers(2);
    tree_to_dag(k0, 0, L);
    reset_node_table();
    tree_to_dag(k1->kids[0], 0, 0);
    merge_trailing_label(L + 1);
    append_root(jump_node(L + 1));
    label_node(L);
    tree_to_dag(k1->kids[1], 0, 0);
    merge_trailing_label(L + 1);
    label_node(L + 1);
    if (tp->u.sym != nullptr)
        p = tree_to_dag(symbol_tree(tp->u.sym), 0, 0);
    return p;
}

[[gnu::noinline]] static Node *right_node(Tree *tp, int tlab, int flab) {
    Tree *k0 = tp->kids[0], *k1 = tp->kids[1];
    Node *p;
    if (k0 != nullptr && k1 != nullptr && generic(k1->op) == ASGN &&
        ((generic(k0->op) == INDIR && k0->kids[0] == k1->kids[0]) ||
         (generic(k0->op) == FIELD && k0 == k1->kids[0]))) {
        // A post-increment: the old value is read before the store.
        assert(tlab == 0 && flab == 0);
        if (generic(k0->op) == INDIR) {
            p = tree_to_dag(k0, 0, 0);
            append_root(p);
            tree_to_dag(k1, 0, 0);
        } else {
            assert(k0->kids[0] != nullptr && generic(k0->kids[0]->op) == INDIR);
            append_root(tree_to_dag(k0->kids[0], 0, 0));
            p = tree_to_dag(k0, 0, 0);
            tree_to_dag(k1, 0, 0);
        }
    } else if (k1 != nullptr) {
        tree_to_dag(k0, 0, 0);
        p = tree_to_dag(k1, tlab, flab);
    } else
        p = tree_to_dag(k0, tlab, flab);
    return p;
}

[[gnu::noinline]] static Node *assignment_node(Tree *tp) {
    Tree *k0 = tp->kids[0], *k1 = tp->kids[1];
    if (generic(k0->op) == FIELD)
        return bit_field_store(tp);
    Node *l = tree_to_dag(k0, 0, 0);
    Node *r = tree_to_dag(k1, 0, 0);
    Node *q = make_node(node_operator(tp), l, r, int_constant_symbol(unqual(k1->type)->size));
    q->syms[1] = int_constant_symbol(unqual(k1->type)->align);
    append_root(q);
    if (is_address_op(k0->op) && optype(k0->op) == P && !k0->u.sym->computed)
        kill_loads(k0->u.sym);
    else
        reset_node_table();
    return tree_to_dag(k1, 0, 0);
}

[[gnu::noinline]] static Node *asm_node(Tree *tp) {
    // Inline assembly: the tree's symbol slot carries the text.
    const char *text = (const char *)(void *)tp->u.sym;
    Symbol *s = arena_new<Symbol>(ARENA_FUNC);
    s->name = text;
    s->x.name = text;
    s->scope = CONSTANTS;
    s->sclass = STATIC;
    s->type = voidtype;
    Node *p = make_node(CVC + V, nullptr, nullptr, s);
    append_root(p);
    return p;
}

[[gnu::noinline]] static Node *convert_tree(Tree *tp, int tlab, int flab) {
    Tree *k0 = tp->kids[0], *k1 = tp->kids[1];
    Node *p = nullptr;
    int g = generic(tp->op);
    switch (g) {
    case AND:
    case OR:
        and_or_node(tp, tlab, flab);
        break;
    case NOT:
        return tree_to_dag(k0, flab, tlab);
    case COND:
        p = conditional_node(tp, tlab, flab);
        break;
    case CNST: {
        Type *ty = unqual(tp->type);
        assert(ty->u.sym != nullptr);
        if (tlab || flab) {
            if (tlab && constant_is_nonzero(ty, tp->u.value))
                append_root(jump_node(tlab));
            else if (flab && !constant_is_nonzero(ty, tp->u.value))
                append_root(jump_node(flab));
        } else if (ty->u.sym->addressed)
            p = tree_to_dag(constant_to_static(tp), 0, 0);
        else
            p = find_or_make_node(node_operator(tp), nullptr, nullptr,
                                  find_or_make_constant(ty, tp->u.value));
        break;
    }
    case RIGHT:
        p = right_node(tp, tlab, flab);
        break;
    case JUMP:
        assert(tlab == 0 && flab == 0);
        assert(tp->u.sym == nullptr && k0 != nullptr);
        append_root(make_node(JUMPV, tree_to_dag(k0, 0, 0), nullptr, nullptr));
        reset_node_table();
        break;
    case CALL:
        assert(tlab == 0 && flab == 0);
        p = call_node(tp);
        break;
    case ARG:
        assert(tlab == 0 && flab == 0);
        argument_node(tp);
        break;
    case EQ:
    case GE:
    case GT:
    case LE:
    case LT:
    case NE:
        comparison_node(tp, tlab, flab);
        break;
    case ASGN:
        assert(tlab == 0 && flab == 0);
        p = assignment_node(tp);
        break;
    case ADD:
    case SUB:
    case LSH:
    case RSH:
    case BAND:
    case BOR:
    case BXOR: {
        assert(tlab == 0 && flab == 0);
        Node *l = tree_to_dag(k0, 0, 0);
        Node *r = tree_to_dag(k1, 0, 0);
        p = find_or_make_node(node_operator(tp), l, r, nullptr);
        break;
    }
    case MUL:
    case DIV:
    case MOD: {
        assert(tlab == 0 && flab == 0);
        Node *l = tree_to_dag(k0, 0, 0);
        Node *r = tree_to_dag(k1, 0, 0);
        p = find_or_make_node(node_operator(tp), l, r, nullptr);
        int tyop = unqual(tp->type)->op;
        if (IR->mulops_calls && (tyop == INT || tyop == UNSIGNED)) {
            append_root(p);
            count_call();
        }
        break;
    }
    case RET:
        assert(tlab == 0 && flab == 0);
        append_root(make_node(node_operator(tp), tree_to_dag(k0, 0, 0), nullptr, nullptr));
        break;
    case CVF:
    case CVI:
    case CVP:
    case CVU: {
        assert(tlab == 0 && flab == 0);
        Node *l = tree_to_dag(k0, 0, 0);
        int op = node_operator(tp);
        assert(errcnt > 0 || l == nullptr || opkind(op) != opkind(l->op));
        p = find_or_make_node(op, l, nullptr, int_constant_symbol(unqual(k0->type)->size));
        break;
    }
    case NEG:
    case BCOM: {
        assert(tlab == 0 && flab == 0);
        Node *l = tree_to_dag(k0, 0, 0);
        p = find_or_make_node(node_operator(tp), l, nullptr, nullptr);
        break;
    }
    case INDIR: {
        assert(tlab == 0 && flab == 0);
        Node *l = tree_to_dag(k0, 0, 0);
        Type *ty = k0->type;
        if (isptr(ty))
            ty = unqual(ty)->type;
        Type *uty = unqual(ty);
        if (isvolatile(ty) || (isstruct(uty) && uty->u.sym != nullptr && uty->u.sym->u.s.volatile_fields))
            p = make_node(node_operator(tp), l, nullptr, nullptr);
        else
            p = find_or_make_node(node_operator(tp), l, nullptr, nullptr);
        break;
    }
    case FIELD:
        assert(tlab == 0 && flab == 0);
        p = bit_field_read(tp);
        break;
    case ADDRL:
        if (tp->u.sym->generated)
            add_local(tp->u.sym);
        [[fallthrough]];
    case ADDRG:
    case ADDRF:
        assert(tlab == 0 && flab == 0);
        p = find_or_make_node(node_operator(tp), nullptr, nullptr, tp->u.sym);
        break;
    case CVC:
        // Inline assembly.
        assert(tlab == 0 && flab == 0);
        p = asm_node(tp);
        break;
    default:
        assert(0);
    }
    tp->node = p;
    return p;
}

void flush_tree_to_code(Tree *tp, int tlab, int flab) {
    tree_to_dag(tp, tlab, flab);
    if (forest != nullptr) {
        Node *list = forest->link;
        forest->link = nullptr;
        forest = nullptr;
        forest_before = nullptr;
        if (!IR->wants_dag && errcnt == 0)
            list = undag_forest(list);
        new_code_entry(CODE_FOREST)->u.forest = list;
    }
    reset_node_table();
    arena_free_all(ARENA_STMT);
}

Tree *constant_to_static(Tree *tp) {
    Type *ty = unqual(tp->type);
    Symbol *c = find_or_make_constant(ty, tp->u.value);
    if (c->u.c.loc == nullptr)
        c->u.c.loc = new_generated_symbol(STATIC, ty, GLOBAL);
    if (isarray(ty)) {
        Tree *e = new_tree(ADDRGP, array_to_pointer(ty), nullptr, nullptr);
        e->u.sym = c->u.c.loc;
        return e;
    }
    return symbol_tree(c->u.c.loc);
}

Node *undag_forest(Node *list) {
    Node *head = nullptr;
    undag_tail = &head;
    for (Node *p = list, *next; p != nullptr; p = next) {
        next = p->link;
        p->link = nullptr;
        if (generic(p->op) == INDIR && p->count > 0) {
            undag_node(p, 1);
            if (p->syms[2] != nullptr) {
                p->syms[2]->u.t.cse = nullptr;
                add_local(p->syms[2]);
            }
        } else if (p->count > 0 && is_call_like(p))
            undag_node(p, 1);
        else {
            // A root that nothing reads; an unused load of a volatile
            // object stays, so that the read still happens.
            assert(p->count == 0);
            undag_node(p, 1);
            append_undag_root(p);
        }
    }
    *undag_tail = nullptr;
    return head;
}

void print_dag(Node *p, int fd) {
    dag_stream = fd == 1 ? stdout : stderr;
    tree_print_entry(0);
    if (p != nullptr)
        print_dag_subtree(p, 0);
    else if (forest != nullptr) {
        Node *q = forest;
        do {
            q = q->link;
            print_dag_subtree(q, 0);
        } while (q != forest);
    }
}

// ------------------------------------------------------------ the code list

// The last walk of is_reachable: the entry it began at and what it found.
// Appending entries leaves that answer true, so a later walk that reaches
// the entry stops there, and blocks that close one after another cost one
// step each; any other change to the code list forgets the walk.
static CodeEntry *walk_start;
static int walk_result;

void forget_code_walk(void) {
    walk_start = nullptr;
}

int is_reachable(int kind) {
    if (kind <= CODE_START)
        return 1;
    CodeEntry *cp = code_last;
    while (cp != nullptr && cp->kind < CODE_LABEL && cp != walk_start)
        cp = cp->prev;
    int result;
    if (cp != nullptr && cp == walk_start && cp->kind < CODE_LABEL)
        result = walk_result;
    else
        result = !(cp != nullptr && (cp->kind == CODE_JUMP || cp->kind == CODE_SWITCH));
    walk_start = code_last;
    walk_result = result;
    return result;
}

CodeEntry *new_code_entry(int kind) {
    if (!is_reachable(kind))
        report_warning("unreachable code\n");
    CodeEntry *cp = arena_new<CodeEntry>(ARENA_FUNC);
    cp->kind = kind;
    cp->prev = code_last;
    cp->next = nullptr;
    code_last->next = cp;
    code_last = cp;
    return cp;
}

void add_local(Symbol *p) {
    if (!p->defined) {
        new_code_entry(CODE_LOCAL)->u.local = p;
        p->defined = 1;
        p->scope = level;
    }
}

Symbol *equated(Symbol *label) {
    // The hare runs two links for each of the tortoise's, so that a cycle
    // anywhere on the chain is caught rather than followed forever.
    Symbol *p = label, *q = label;
    while (p->u.l.equatedto != nullptr) {
        p = p->u.l.equatedto;
        assert(p != label);
        if (q->u.l.equatedto != nullptr && q->u.l.equatedto->u.l.equatedto != nullptr) {
            q = q->u.l.equatedto->u.l.equatedto;
            assert(p != q);
        }
    }
    return p;
}

void generate_code_list(Symbol *caller[], Symbol *callee[]) {
    if (prune_switch == -1)
        prune_switch = !IR->wants_dag;
    SourcePos saved = token_pos;

    // The parameters that the body uses in another form than the callers
    // pass them are copied right after the body's block begins.
    CodeEntry *first = code_start.next != nullptr ? code_start.next : &code_start;
    CodeEntry *rest = first->next, *last = code_last;
    forget_code_walk();
    first->next = nullptr;
    code_last = first;
    for (int i = 0; callee[i] != nullptr && caller[i] != nullptr; i++)
        if (parameter_forms_differ(callee[i], caller[i]))
            flush_tree_to_code(symbol_assignment_tree(callee[i], symbol_tree(caller[i])), 0, 0);
    if (rest != nullptr) {
        code_last->next = rest;
        rest->prev = code_last;
        code_last = last;
    }

    if (debug_level && IR->dbgsymbol != nullptr) {
        for (int i = 0; callee[i] != nullptr && caller[i] != nullptr; i++) {
            IR->dbgsymbol(callee[i]);
            if (parameter_forms_differ(callee[i], caller[i]))
                IR->dbgsymbol(caller[i]);
        }
        switch_segment(SEG_CODE);
    }

    for (CodeEntry *cp = code_start.next; cp != nullptr && errcnt <= 0; cp = cp->next)
        switch (cp->kind) {
        case CODE_BLOCKBEG:
            IR->blockbeg(&cp->u.block.x);
            if (cp->u.block.locals != nullptr)
                for (Symbol **p = cp->u.block.locals; *p != nullptr; p++)
                    if ((*p)->ref != 0.0f || debug_level)
                        IR->local(*p);
            break;
        case CODE_BLOCKEND:
            IR->blockend(&cp->u.begin->u.block.x);
            break;
        case CODE_LOCAL:
            IR->local(cp->u.local);
            break;
        case CODE_ADDRESS:
            assert(IR->address);
            IR->address(cp->u.address.sym, cp->u.address.base, cp->u.address.offset);
            break;
        case CODE_POINT:
            token_pos = cp->u.point.pos;
            break;
        case CODE_LABEL:
        case CODE_FOREST:
        case CODE_JUMP:
            if (prune_switch == 1)
                cp->u.forest = prune_temporaries(cp->u.forest);
            equate_forest_labels(cp->u.forest);
            // An empty forest selects no code.
            if (cp->u.forest != nullptr)
                cp->u.forest = IR->genforest(cp->u.forest);
            break;
        case CODE_SWITCH:
            break;
        default:
            assert(0);
        }
    token_pos = saved;
}

void emitcode(void) {
    SourcePos saved = token_pos;
    for (CodeEntry *cp = code_start.next; cp != nullptr && errcnt <= 0; cp = cp->next)
        switch (cp->kind) {
        case CODE_BLOCKBEG:
            // The block's statics, externs and types are described with its
            // locals, before its opening: a debugger gives a block the
            // symbols that precede its begin stab and drops those inside.
            if (debug_level && IR->dbgblock != nullptr) {
                if (cp->u.block.identifiers != nullptr)
                    for_each_symbol_at_level(cp->u.block.identifiers, cp->u.block.level,
                                             describe_block_symbol, nullptr);
                if (cp->u.block.types != nullptr)
                    for_each_symbol_at_level(cp->u.block.types, cp->u.block.level,
                                             describe_block_symbol, nullptr);
                IR->dbgblock('{', cp->u.block.level - LOCAL, cp->u.block.locals);
                switch_segment(SEG_CODE);
            }
            break;
        case CODE_BLOCKEND:
            if (debug_level && IR->dbgblock != nullptr) {
                CodeEntry *b = cp->u.begin;
                IR->dbgblock('}', b->u.block.level - LOCAL, b->u.block.locals);
                switch_segment(SEG_CODE);
            }
            break;
        case CODE_LOCAL:
            if (debug_level && IR->dbgsymbol != nullptr) {
                IR->dbgsymbol(cp->u.local);
                switch_segment(SEG_CODE);
            }
            break;
        case CODE_ADDRESS:
            break;
        case CODE_POINT:
            token_pos = cp->u.point.pos;
            if (debug_level > 0 && IR->dbgline != nullptr) {
                IR->dbgline(&cp->u.point.pos);
                switch_segment(SEG_CODE);
            }
            break;
        case CODE_LABEL:
        case CODE_FOREST:
        case CODE_JUMP:
            if (cp->u.forest != nullptr)
                IR->emitforest(cp->u.forest);
            break;
        case CODE_SWITCH: {
            define_global_in_segment(cp->u.sw.table, SEG_LIT);
            long long *values = cp->u.sw.values;
            Symbol **labels = cp->u.sw.labels;
            IR->defaddress(equated(labels[0]));
            for (int i = 1; i < cp->u.sw.size; i++) {
                for (long long k = values[i - 1] + 1; k < values[i]; k++) {
                    IR->defaddress(equated(cp->u.sw.deflab));
                }
                IR->defaddress(equated(labels[i]));
            }
            switch_segment(SEG_CODE);
            break;
        }
        default:
            assert(0);
        }
    token_pos = saved;
}
