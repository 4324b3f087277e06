// Statements, switch dispatch, compound statements and function definitions.
//
// A function body is parsed straight into the function's code list: an
// expression statement becomes DAG roots of the current forest, control flow
// becomes labels and jumps between numbered labels, and a switch becomes a
// bisection over buckets of case values, dense buckets jumping through a
// table.  While the list grows it stays tidy: a jump never survives right
// before its own label, a label that only leads to a jump is merged into the
// jump's target, and a jump right after another jump or a table dispatch is
// dropped.  The reference weight `ref_weight`, which every use of a symbol
// adds to its `ref`, grows in loops and shrinks in conditional code, so that
// the busiest locals become register candidates when their block ends.
#include "ansic.h"

// The value a return without one stands in with: the int 0, except in a
// function returning a structure or union, where 0 cannot be assigned and
// the return simply leaves the result undefined.
static Tree *missing_return_value(Type *rty) {
    // A null result makes return_code run only the return hook, so no value is stored or loaded;
    // the int 0 takes the ordinary path and is cast to the return type there.
    return isstruct(rty) ? nullptr : constant_tree(inttype, 0);
}

#include <climits>

// Set by define_function just before the body is parsed and reset to null after it. The return
// type, the exit label and the hooks are read through it, so statements can be parsed only in
// between.
Symbol *current_function;
// Points to where a structure result goes; null in a function returning anything else, and
// return_code chooses its path by that test. Depending on the back end's wants_callb it is made as
// a local by parse_compound_statement or as a parameter by define_function.
Symbol *retv;
// statement saves and restores this, so a change made for a loop or a branch ends with that
// statement. define_point may replace it with a measured ratio when profile data is present.
float ref_weight = 1.0f;

namespace {

// Recovery sets of token kinds: after a case label, and after a statement.
constexpr char stmt_start_stop[] = {KIND_STMT, KIND_EXPR, 0};
// The closing brace is in this set so that skipping after a bad statement halts at the end of the
// block instead of running into the code behind it.
constexpr char stmt_end_stop[] = {KIND_STMT, KIND_EXPR, '}', 0};

// Tables of at least this many entries draw a warning.
constexpr long long HUGE_TABLE = 10000;

// Statements nest by recursion; past this depth the parse stops with an
// error instead of running out of stack.
constexpr int MAX_STATEMENT_DEPTH = 10000;
// Raised on entry to statement and lowered on its exit. Labels count too, because a labelled
// statement is parsed by a nested call: `case 1: x = 2;` reaches depth two.
int statement_depth;

// A typedef name arrives as an ordinary IDENTIFIER, so the token kind alone would miss it; its
// symbol's storage class decides.
bool starts_type_name() {
    return token_kinds[t] == KIND_TYPE ||
           (t == IDENTIFIER && tsym != nullptr && tsym->sclass == TYPEDEF);
}

Type *current_return_type() { return function_return_type(current_function->type); }

bool is_void_type(Type *ty) { return unqual(ty)->op == VOID; }

// The operator is compared without its type suffix. Callers use a true result as leave to read the
// node's `u.sym` as the addressed variable.
bool is_address_op(int op) {
    int g = generic(op);
    return g == ADDRG || g == ADDRF || g == ADDRL;
}

// Looking the label up creates it if it is new. The count is raised by jump_node and equate_label
// and lowered when a jump is dropped, so a loop that has no `break` gets no exit label.
bool label_has_references(int lab) { return find_or_make_label(lab)->ref != 0.0f; }

// Removes one entry from the middle of the code list (never the newest).
void unlink_entry(CodeEntry *cp) {
    // Both neighbours must exist: unlinking the newest entry would leave code_last pointing at an
    // entry outside the list.
    assert(cp->prev && cp->next);
    // Called wherever the list changes other than by appending: an entry removed, the end cut off,
    // or a kind altered.
    forget_code_walk();
    cp->prev->next = cp->next;
    cp->next->prev = cp->prev;
}

// The label symbol of a CODE_LABEL entry.
Symbol *entry_label(CodeEntry *cp) {
    // The operator is checked because branch_to_label briefly enters its jump under the kind
    // CODE_LABEL; such an entry holds a JUMPV node and has no label of its own to return.
    Node *p = cp->u.forest;
    return p != nullptr && p->op == LABELV ? p->syms[0] : nullptr;
}

// ---------------------------------------------------------------- switches

// Puts an unsigned case value in the signed view of a selector of `size`
// bytes: a value with its top bit set gets all higher bits set, any other is
// masked to the selector's width.  Case values and the selector are compared
// in that view.
long long signed_view(unsigned long long v, int size) {
    // With size 4, 0xFFFFFFFF has bit 31 set and becomes -1, while 0x7FFFFFFF stays 2147483647.
    // Widths of 0 and 64 bits skip the adjustment, since shifting a 64-bit value by 64 is
    // undefined.
    int bits = 8 * size;
    if (bits > 0 && bits < 64) {
        if ((v >> (bits - 1)) & 1)
            v |= ~0ull << bits;
        else
            v &= (1ull << bits) - 1;
    }
    return (long long)v;
}

// The number of entries of a table from `lo` to `hi` (lo <= hi), taken
// exactly up to the largest long long.
long long table_span(long long lo, long long hi) {
    // The subtraction is unsigned because hi - lo can exceed the signed range. From -5 to 5 the
    // difference is 10 and the result 11; for the full 64-bit range the result is held at
    // LLONG_MAX, as adding one would overflow.
    unsigned long long d = (unsigned long long)hi - (unsigned long long)lo;
    return d >= (unsigned long long)LLONG_MAX ? LLONG_MAX : (long long)d + 1;
}

// The most entries a jump table may have: its size in bytes must stay
// representable as a type size.
long long largest_table_span() {
    // The fallback to 1 keeps the division defined if the pointer size is zero. With 8-byte
    // pointers and a 32-bit int the limit is 268435455 entries.
    int psize = voidptrtype->size > 0 ? voidptrtype->size : 1;
    return INT_MAX / psize;
}

// Converts `sym op value`, both in the signed view of sym's type, into a
// conditional jump to label `lab` in the current forest.
void compare_and_branch(int op, Symbol *sym, long long value, int lab) {
    // The case values were sorted as signed numbers, so the order tests must be signed as well;
    // comparing an unsigned selector in its own type would send it to the wrong half of the
    // bisection.
    Type *ty = signed_counterpart(unqual(sym->type));
    Tree *p = equality_tree(op, cast_tree(symbol_tree(sym), ty),
                            wide_constant_tree(ty, (unsigned long long)value));
    tree_to_dag(p, lab, 0);
}

// Emits the dispatch for buckets lb to ub: the middle bucket first, then
// the lower half, reached by falling through or by the lower test, then the
// upper half, reached by the greater-than test.  A value outside every
// bucket reaches the default label L.
void switch_code(SwitchRecord *swp, int b[], int lb, int ub) {
    int L = swp->label;
    // For lb 0 and ub 2 the middle is 1 and both halves get new labels. For 0 and 1 the middle is
    // 0, so there is no lower half and lolab is the default label. When lb equals ub both are the
    // default label.
    int m = (lb + ub) / 2;
    int lolab, hilab;
    if (m > lb && m < ub) {
        lolab = reserve_label_numbers(2);
        hilab = lolab + 1;
    } else if (m > lb) {
        lolab = reserve_label_numbers(1);
        hilab = L;
    } else if (m < ub) {
        lolab = L;
        hilab = reserve_label_numbers(1);
    } else
        lolab = hilab = L;
    // A bucket ends where the next one starts, so b needs one entry past the last bucket, which
    // switch_generate fills with ncases. With b = {0, 3, 7}, bucket 0 covers cases 0 to 2 and
    // bucket 1 cases 3 to 6.
    int l = b[m], u = b[m + 1] - 1;
    // Up to three cases are cheaper as equality tests than as a table.
    if (u - l + 1 <= 3) {
        for (int i = l; i <= u; i++)
            compare_and_branch(EQ, swp->sym, swp->values[i], swp->labels[i]->u.l.label);
        // One order test is enough here. With a lower half, larger values jump away and the rest
        // fall into that half, which is emitted next. Without one, smaller values go to the
        // default label and the rest fall into the upper half.
        if (m > lb)
            compare_and_branch(GT, swp->sym, swp->values[u], hilab);
        else if (m < ub)
            compare_and_branch(LT, swp->sym, swp->values[l], lolab);
        else {
            // With no bucket on either side, a value that matched none of the cases can only
            // belong to the default label.
            assert(lolab == hilab);
            branch_to_label(lolab);
        }
        flush_tree_to_code(nullptr, 0, 0);
    } else {
        // Buckets reaching this point have more than three cases and so were built by merging,
        // which switch_generate allows only while the span fits the limit. The cast of span to int
        // below therefore loses nothing.
        long long span = table_span(swp->values[l], swp->values[u]);
        assert(span > 0 && span <= largest_table_span());
        Symbol *table = new_generated_symbol(STATIC, array_type(voidptrtype, (int)span, 0), GLOBAL);
        // The lower test is kept for every selector: an unsigned selector
        // with its top bit set compares below every case value in the
        // signed view and must reach the default label, not an index below
        // the table.
        compare_and_branch(LT, swp->sym, swp->values[l], lolab);
        // Past both tests the selector lies between the lowest and highest value of the bucket,
        // which the indexing below depends on.
        compare_and_branch(GT, swp->sym, swp->values[u], hilab);
        Type *ty = signed_counterpart(unqual(swp->sym->type));
        // Entry 0 stands for the bucket's lowest case: with a lowest value of 10, a selector of 13
        // picks entry 3.
        Tree *index = subtract_tree(SUB, cast_tree(symbol_tree(swp->sym), ty),
                                    wide_constant_tree(ty, (unsigned long long)swp->values[l]));
        // Widening comes after the subtraction. The range tests have made the difference
        // non-negative, so converting it to an unsigned type keeps its value.
        if (index->type->size < unsignedptrtype->size)
            index = cast_tree(index, unsignedlongtype);
        Tree *target = indirection_tree(add_tree(ADD, decay_tree(symbol_tree(table)), index));
        flush_tree_to_code(new_tree(JUMPV, voidtype, target, nullptr), 0, 0);
        // This entry describes the table's contents for the jump just flushed. It points into the
        // switch's own arrays instead of copying them, which works because all cases have been
        // added by now and add_case_label will not replace the arrays again.
        CodeEntry *cp = new_code_entry(CODE_SWITCH);
        cp->u.sw.sym = swp->sym;
        cp->u.sw.table = table;
        cp->u.sw.deflab = swp->deflab;
        // Counts cases, not table slots: for 1, 2, 3 and 5 the size is 4 while the span is 5.
        cp->u.sw.size = u - l + 1;
        cp->u.sw.values = &swp->values[l];
        cp->u.sw.labels = &swp->labels[l];
        if (span >= HUGE_TABLE)
            report_warning("switch generates a huge table\n");
    }
    // The lower half must follow directly, since the small-bucket code above falls through into
    // it.
    if (m > lb) {
        assert(lolab != L);
        define_label(lolab);
        switch_code(swp, b, lb, m - 1);
    }
    // Emitted last. When there is no lower half, a small middle bucket falls through to this
    // label.
    if (m < ub) {
        assert(hilab != L);
        define_label(hilab);
        switch_code(swp, b, m + 1, ub);
    }
}

// Groups the sorted case values into buckets whose density is at least
// `switch_density` and emits their dispatch.  A dense run absorbs the
// buckets before it as long as the density of the union stays high enough
// and the union's table stays representable.
void switch_generate(SwitchRecord *swp) {
    // One slot more than there are cases, for the end mark after the last bucket. There must be at
    // least one case; switch_statement checks that before calling.
    int *b = (int *)arena_allocate_array(swp->ncases + 1, sizeof(int), ARENA_FUNC);
    long long largest = largest_table_span();
    int k = 0;
    for (int i = 0; i < swp->ncases; i++, k++) {
        // Each value first starts a bucket of its own. With a density limit of 0.5 and cases 1, 2,
        // 3, 100, the values 2 and 3 are merged into the first bucket at density 1, but 100 would
        // give 4/100 and stays alone, so b ends as {0, 3, 4}.
        b[k] = i;
        // The loop repeats because a merged bucket may now be dense enough to join the one before
        // it too. Lowering k drops the newer start and keeps the older one as the start of the
        // union.
        while (k > 0) {
            long long span = table_span(swp->values[b[k - 1]], swp->values[i]);
            if (span > largest)
                break;
            double density = (double)(i - b[k - 1] + 1) / (double)span;
            if (!(density >= (double)switch_density))
                break;
            k--;
        }
    }
    // End mark that gives the last bucket its upper bound.
    b[k] = swp->ncases;
    switch_code(swp, b, 0, k - 1);
}

// ---------------------------------------------------------------- statements

void statement_label() {
    // An earlier forward goto may have installed the name already; its label number is then
    // reused, so the jumps made so far lead here.
    Symbol *p = lookup_symbol(token_text, stmt_labels_table);
    if (p == nullptr) {
        p = install_symbol(token_text, &stmt_labels_table, LABELS, ARENA_FUNC);
        p->scope = LABELS;
        p->u.l.label = reserve_label_numbers(1);
        p->src = token_pos;
    }
    if (p->defined)
        report_error("redefinition of label `%s' previously defined at %w\n", p->name, &p->src);
    // Set here and not by goto_statement, which lets check_label_defined find names that were only
    // jumped to.
    p->defined = 1;
    define_label(p->u.l.label);
    t = next_token();
    expect_token(':');
}

// L is where a false test goes, L + 1 the end of the statement when there is an else. The caller
// reserves both numbers.
void if_statement(int L, int loop, SwitchRecord *swp, int lev) {
    t = next_token();
    expect_token('(');
    define_point(nullptr);
    // The test jumps to L when false and otherwise falls into the first branch.
    flush_tree_to_code(test_expression(')'), 0, L);
    // Lowered after the test, which runs every time. Both branches then count half, and the
    // enclosing statement call restores the old weight.
    ref_weight /= 2.0f;
    statement(loop, swp, lev);
    if (t == ELSE) {
        // Keeps the first branch from running into the else part. If that branch already ended in
        // a jump, this one is dropped and L + 1 may stay unreferenced, in which case its label is
        // left out below.
        branch_to_label(L + 1);
        t = next_token();
        define_label(L);
        statement(loop, swp, lev);
        if (label_has_references(L + 1))
            define_label(L + 1);
    } else
        define_label(L);
}

// L is the top of the body, L + 1 the test and the target of `continue`, L + 2 the exit used by
// `break`. The test is placed below the body, so each turn costs one conditional jump.
void while_statement(int L, SwitchRecord *swp, int lev) {
    ref_weight *= 10.0f;
    t = next_token();
    expect_token('(');
    flush_tree_to_code(nullptr, 0, 0);
    // The test is emitted after the body, by which time token_pos has moved on; the saved position
    // ties its point to the right source place.
    SourcePos pos = token_pos;
    // The tree must outlive the body: expression_statement empties ARENA_STMT after each
    // expression, so the test is built in the function's arena.
    Tree *e = parse_in_arena(test_expression, ')', ARENA_FUNC);
    // Enters the loop at the test. If the body makes no code, as in `while (f());`, only labels
    // and points follow and define_label(L + 1) removes this jump again.
    branch_to_label(L + 1);
    define_label(L);
    statement(L, swp, lev);
    define_label(L + 1);
    define_point(&pos);
    flush_tree_to_code(e, L, 0);
    if (label_has_references(L + 2))
        define_label(L + 2);
}

// Same label layout as the while loop, but the body is entered directly. The test is parsed after
// the body and used at once, so it needs no longer-lived arena.
void do_statement(int L, SwitchRecord *swp, int lev) {
    ref_weight *= 10.0f;
    t = next_token();
    define_label(L);
    statement(L, swp, lev);
    define_label(L + 1);
    expect_token(WHILE);
    expect_token('(');
    define_point(nullptr);
    flush_tree_to_code(test_expression(')'), L, 0);
    if (label_has_references(L + 2))
        define_label(L + 2);
}

// L is the body, L + 1 the step and the target of `continue`, L + 2 the exit, L + 3 the test. All
// three expressions are parsed before the body but the test and step are emitted after it, hence
// the function's arena and the saved positions.
void for_statement(int L, SwitchRecord *swp, int lev) {
    Tree *init = nullptr, *test = nullptr, *step = nullptr;
    t = next_token();
    expect_token('(');
    define_point(nullptr);
    if (token_kinds[t] == KIND_EXPR)
        init = parse_in_arena(expression_for_effect, ';', ARENA_FUNC);
    else
        expect_token(';');
    flush_tree_to_code(init, 0, 0);
    SourcePos test_pos = token_pos;
    // Raised after the initialization, which runs once, and before the test and step, which run on
    // every turn.
    ref_weight *= 10.0f;
    if (token_kinds[t] == KIND_EXPR)
        test = parse_in_arena(test_expression, ';', ARENA_FUNC);
    else
        expect_token(';');
    SourcePos step_pos = token_pos;
    if (token_kinds[t] == KIND_EXPR)
        step = parse_in_arena(expression_for_effect, ')', ARENA_FUNC);
    else
        expect_or_skip(')', stmt_end_stop);
    int once = 0;
    // Normally the loop is entered at its test. When the first test is known to hold, as in `for
    // (i = 0; i < 10; i++)`, the jump and the label L + 3 are both left out.
    if (test != nullptr) {
        once = fold_for_test(init, test);
        if (!once)
            branch_to_label(L + 3);
    }
    define_label(L);
    statement(L, swp, lev);
    define_label(L + 1);
    define_point(&step_pos);
    if (step != nullptr)
        flush_tree_to_code(step, 0, 0);
    if (test != nullptr) {
        if (!once)
            define_label(L + 3);
        define_point(&test_pos);
        flush_tree_to_code(test, L, 0);
    } else {
        // With no test the loop closes with a plain jump to the body, and only a `break` can make
        // the exit label needed.
        define_point(&test_pos);
        branch_to_label(L);
    }
    if (label_has_references(L + 2))
        define_label(L + 2);
}

// Successive labels such as `case 1: case 2:` are collected by the loop below and share one label
// number. Outside a switch the error is reported, but the tokens are still parsed.
void case_label(int loop, SwitchRecord *swp, int lev) {
    int lab = reserve_label_numbers(1);
    if (swp == nullptr)
        report_error("illegal case label\n");
    define_label(lab);
    while (t == CASE) {
        t = next_token();
        Tree *p = constant_expression(0);
        if (generic(p->op) == CNST && isint(p->type)) {
            if (swp != nullptr) {
                // The counter is raised just for the cast to the selector's type. A value that
                // does not fold to a constant there is not entered.
                constant_required++;
                p = cast_tree(p, swp->sym->type);
                constant_required--;
                if (generic(p->op) == CNST) {
                    // In a switch on a 4-byte unsigned value, `case -1` is cast to 4294967295 and
                    // then viewed as -1, so it sorts below case 0, matching the signed tests of
                    // the dispatch.
                    long long value = isunsigned(p->type)
                                          ? signed_view(p->u.value.uval, unqual(p->type)->size)
                                          : p->u.value.ival;
                    add_case_label(swp, value, lab);
                }
            }
        } else
            report_error("case label must be a constant integer expression\n");
        expect_or_skip(':', stmt_start_stop);
    }
    statement(loop, swp, lev);
}

void default_label(int loop, SwitchRecord *swp, int lev) {
    if (swp == nullptr)
        report_error("illegal default label\n");
    else if (swp->deflab != nullptr)
        report_error("extra default label\n");
    else {
        // A non-null deflab marks that a default has been seen. The label number was reserved with
        // the switch, so the dispatch can use it wherever the default stands.
        swp->deflab = find_or_make_label(swp->label);
        define_label(swp->label);
    }
    t = next_token();
    expect_token(':');
    statement(loop, swp, lev);
}

// A label not seen yet is installed without being marked defined and given its number, which
// statement_label takes over. Any name still undefined at the end of the function is reported by
// check_label_defined.
void goto_statement() {
    flush_tree_to_code(nullptr, 0, 0);
    define_point(nullptr);
    t = next_token();
    if (t == IDENTIFIER) {
        Symbol *p = lookup_symbol(token_text, stmt_labels_table);
        if (p == nullptr) {
            p = install_symbol(token_text, &stmt_labels_table, LABELS, ARENA_FUNC);
            p->scope = LABELS;
            p->u.l.label = reserve_label_numbers(1);
            p->src = token_pos;
        }
        if (crossref)
            record_symbol_use(p, &token_pos);
        branch_to_label(p->u.l.label);
        t = next_token();
    } else
        report_error("missing label in goto\n");
    expect_token(';');
}

void return_statement() {
    Type *rty = current_return_type();
    t = next_token();
    define_point(nullptr);
    if (t != ';') {
        if (is_void_type(rty)) {
            report_error("extraneous return value\n");
            // The value is parsed to move past its tokens and then discarded.
            comma_expression(0);
            return_code(nullptr);
        } else
            return_code(comma_expression(0));
    } else if (!is_void_type(rty)) {
        report_warning("missing return value\n");
        return_code(missing_return_value(rty));
    } else
        return_code(nullptr);
    // All returns meet at the exit label behind the body. A return that ends the function needs no
    // jump, and define_label removes it when the exit label is placed.
    branch_to_label(current_function->u.fn.exit_label);
    expect_token(';');
}

// asm("text"): the text becomes one root of the inline-assembly operator,
// kept in the permanent arena because the back end reads it while the code
// is emitted.
void asm_statement() {
    t = next_token();
    expect_token('(');
    define_point(nullptr);
    if (t != STRING_CONSTANT) {
        report_error("expecting string constant\n");
        return;
    }
    // Text and length are taken from tsym before next_token moves on, since tsym describes the
    // current token.
    const char *s = (const char *)tsym->u.c.value.pval;
    int size = tsym->type->size > 0 ? tsym->type->size : 0;
    const char *nul = (const char *)memchr(s, 0, (size_t)size);
    // The text ends at its first null character, or after all its bytes if it has none. With a
    // size of 4 and the null at index 3, n is 3 and four bytes are allocated, the last for the
    // terminator.
    int n = nul != nullptr ? (int)(nul - s) : size;
    char *text = (char *)arena_allocate(n + 1, ARENA_PERM);
    memcpy(text, s, n);
    text[n] = 0;
    t = next_token();
    expect_token(')');
    expect_token(';');
    Tree *p = new_tree(CVC + V, voidtype, nullptr, nullptr);
    // For this operator the symbol field carries a character pointer. Code handling such a node
    // must check the operator before treating the field as a Symbol.
    p->u.sym = (Symbol *)(void *)text;
    tree_to_dag(p, 0, 0);
}

void expression_statement() {
    define_point(nullptr);
    if (token_kinds[t] != KIND_EXPR) {
        report_error("unrecognized statement\n");
        t = next_token();
    } else {
        Tree *e = expression_for_effect(0);
        if (e != nullptr)
            tree_to_dag(e, 0, 0);
        // Plain stores to named variables keep the forest open, so that the
        // next statement can share their loads.
        if (node_count == 0 || node_count > 200 || debug_level)
            flush_tree_to_code(nullptr, 0, 0);
        // Releases the statement's trees even while the forest is still open, so a tree needed
        // after another statement must be parsed into ARENA_FUNC, as the loops do.
        arena_free_all(ARENA_STMT);
    }
    expect_token(';');
}

// ------------------------------------------------------- function definitions

// Puts a declared old-style parameter in place of its identifier.
void match_old_style_parameter(Symbol *p, void *datum) {
    // Names are compared by pointer, which relies on equal identifiers sharing one string. A
    // declaration that matches no entry of the identifier list is an error.
    Symbol **callee = (Symbol **)datum;
    for (int i = 0; callee[i] != nullptr; i++)
        if (callee[i]->name == p->name) {
            callee[i] = p;
            return;
        }
    report_error("declared parameter `%s' is missing\n", p->name);
}

void check_label_defined(Symbol *p, void *) {
    if (!p->defined) {
        report_error("undefined label `%s'\n", p->name);
        // Marking it defined keeps the same label from being reported again.
        p->defined = 1;
    }
}

// The extra slot is for the null that ends the vector; storing it is left to the caller.
Symbol **new_symbol_vector(int n) {
    return (Symbol **)arena_allocate_array(n + 1, sizeof(Symbol *), ARENA_FUNC);
}

// A shallow copy, enough to give the copy its own type and storage class without touching the
// original.
Symbol *copy_symbol(Symbol *p) {
    Symbol *q = arena_new<Symbol>(ARENA_FUNC);
    *q = *p;
    return q;
}

// The identifier list of an old-style definition and its declarations:
// callee holds the parameters as declared, caller their promoted forms.
// Returns the function's type, which gets a prototype of the promoted
// types when no earlier declaration gave one.
Type *old_style_parameters(const char *name, Type *ty, Type *rty, Symbol **params, int n,
                           Symbol ***caller_out, Symbol ***callee_out) {
    if (strict_level >= 1)
        report_warning("old-style function definition for `%s'\n", name);
    // The caller's view reuses the symbols of the identifier list, which are overwritten below.
    // The callee's vector is separate so that declared symbols can replace its entries.
    Symbol **caller = params;
    Symbol **callee = new_symbol_vector(n);
    memcpy(callee, caller, (n + 1) * sizeof(Symbol *));
    // Opens the parameter scope for the declarations that follow; define_function closes it once
    // the function has been emitted.
    enter_scope();
    assert(level == PARAM);
    while (token_kinds[t] == KIND_SCLASS || starts_type_name())
        parse_declaration(declare_parameter);
    for_each_symbol_at_level(identifiers_table, PARAM, match_old_style_parameter, callee);
    for (int i = 0; callee[i] != nullptr; i++) {
        // A parameter that was listed but not declared defaults to int.
        Symbol *p = callee[i];
        if (!p->defined)
            p = callee[i] = declare_parameter(0, p->name, inttype, &p->src);
        *caller[i] = *p;
        // The caller passes the promoted value and the callee keeps the declared type: a char
        // parameter is int in the first view and char in the second.
        caller[i]->sclass = AUTO;
        caller[i]->type = promote_type(p->type);
    }
    Symbol *q = lookup_symbol(name, identifiers_table);
    // An earlier prototype must agree with the promoted types. After `int f(char);`, the
    // definition `int f(c) char c; {...}` conflicts, because the caller side is int.
    if (q != nullptr && q->scope == GLOBAL && isfunc(q->type) && q->type->u.fn.prototype) {
        Type **proto = q->type->u.fn.prototype;
        int i;
        for (i = 0; caller[i] != nullptr && proto[i] != nullptr; i++) {
            // An enumeration is compared through its underlying integer type.
            Type *a = unqual(proto[i]);
            if (isenum(a))
                a = a->type;
            if (!types_compatible(a, unqual(caller[i]->type), 1))
                break;
            if (isenum(proto[i]) && !isenum(caller[i]->type))
                report_warning("compatibility of `%t' and `%t' is compiler dependent\n", proto[i],
                               caller[i]->type);
        }
        // Stopping early on a mismatch and having lists of different length both leave an entry on
        // at least one side, so one test covers the two errors.
        if (proto[i] != nullptr || caller[i] != nullptr)
            report_error("conflicting argument declarations for function `%s'\n", name);
    } else {
        if (strict_level >= 1)
            report_warning("missing prototype for `%s'\n", name);
        // Permanent storage, because the function's type remains in use after the function's own
        // arena has served its purpose.
        Type **proto = (Type **)arena_allocate_array(n + 1, sizeof(Type *), ARENA_PERM);
        for (int i = 0; i < n; i++)
            proto[i] = caller[i]->type;
        proto[n] = nullptr;
        ty = function_type(rty, proto, 1);
    }
    *caller_out = caller;
    *callee_out = callee;
    return ty;
}

// Here the declared parameters serve as the callee's view and the caller's view is made of copies,
// the reverse of the old-style case.
void prototype_parameters(const char *name, Symbol **params, int n, Symbol ***caller_out,
                          Symbol ***callee_out) {
    Symbol **callee = params;
    Symbol **caller = new_symbol_vector(n);
    int i;
    for (i = 0; callee[i] != nullptr && callee[i]->name != nullptr; i++) {
        Symbol *p = callee[i];
        caller[i] = copy_symbol(p);
        // Only integer types are widened; a float parameter is passed as float, since the
        // prototype tells the caller its type.
        if (unqual(p->type)->op == INT || unqual(p->type)->op == UNSIGNED)
            caller[i]->type = promote_type(p->type);
        caller[i]->sclass = AUTO;
        // No C identifier starts with a digit, so such a name marks a parameter that was declared
        // without one.
        if (p->name[0] >= '1' && p->name[0] <= '9')
            report_error("missing name for parameter %d to function `%s'\n", i + 1, name);
    }
    caller[i] = nullptr;
    *caller_out = caller;
    *callee_out = callee;
}

// Accepts `int main(void)` and `int main(int, char **)`. The entries are tested in order, so
// nothing past the terminating null is read.
bool is_ansi_main(Type *ty, Type *rty, Symbol **callee) {
    if (rty != inttype || is_variadic(ty))
        return false;
    if (callee[0] == nullptr)
        return true;
    return callee[1] != nullptr && callee[2] == nullptr && callee[0]->type == inttype &&
           isptr(callee[1]->type) && callee[1]->type->type == charptrtype;
}

}  // namespace

// ------------------------------------------------------------ labels and jumps

Node *jump_node(int lab) {
    // Counts the reference at once. Whoever drops the jump afterwards must subtract it again, as
    // define_label and branch_to_label do.
    Symbol *p = find_or_make_label(lab);
    p->ref += 1.0f;
    return make_node(JUMPV, make_node(ADDRG + type_suffix_code(voidptrtype), nullptr, nullptr, p),
                     nullptr, nullptr);
}

// A label can be merged only once. The target gains a reference because jumps to the old label now
// depend on it, so label_has_references keeps its definition.
void equate_label(Symbol *old, Symbol *nw) {
    assert(old->u.l.equatedto == nullptr);
    old->u.l.equatedto = nw;
    nw->ref += 1.0f;
}

// Follows the chain of merges from lprime and also holds when both are the same label. The walk
// ends because branch_to_label refuses a merge that would close a cycle.
int labels_equated(Symbol *dst, Symbol *lprime) {
    assert(dst && lprime);
    for (Symbol *p = lprime; p != nullptr; p = p->u.l.equatedto)
        if (p == dst)
            return 1;
    return 0;
}

void define_label(int lab) {
    // Zero is not a label: tree_to_dag and flush_tree_to_code take it to mean that there is no
    // jump on that outcome.
    assert(lab);
    // Closes the open forest so that its code stays ahead of the label.
    flush_tree_to_code(nullptr, 0, 0);
    Symbol *p = find_or_make_label(lab);
    CodeEntry *cp = new_code_entry(CODE_LABEL);
    cp->u.forest = make_node(LABELV, nullptr, nullptr, p);
    // A jump to this label that only block boundaries, points and other
    // labels separate from it falls through instead.
    CodeEntry *q = cp->prev;
    for (;;) {
        while (q->kind <= CODE_LABEL)
            q = q->prev;
        if (q->kind != CODE_JUMP)
            break;
        // Only a jump to exactly this label may go; a jump elsewhere ends the search. After a
        // removal the search continues, as an earlier jump to the same label may now be next to
        // it.
        Node *addr = q->u.forest->kids[0];
        if (addr == nullptr || generic(addr->op) != ADDRG || addr->syms[0] != p)
            break;
        unlink_entry(q);
        // Takes back the reference counted by jump_node.
        p->ref -= 1.0f;
        q = q->prev;
    }
}

void branch_to_label(int lab) {
    assert(lab);
    flush_tree_to_code(nullptr, 0, 0);
    Symbol *target = find_or_make_label(lab);
    // The jump enters as a label, so that appending it never warns; it
    // becomes a jump once it is known to be reachable.
    CodeEntry *cp = new_code_entry(CODE_LABEL);
    cp->u.forest = jump_node(lab);
    // Labels standing right before the jump become names of its target.  A
    // label that the target already leads to, or that leads to the target,
    // stays: the jump returns to it.  A label already merged into another
    // (possible only after a redefinition) stays as well.
    CodeEntry *q = cp->prev;
    Symbol *loop_label = nullptr;
    for (;;) {
        while (q->kind < CODE_LABEL)
            q = q->prev;
        Symbol *l = q->kind == CODE_LABEL ? entry_label(q) : nullptr;
        if (l == nullptr)
            break;
        if (labels_equated(target, l) || labels_equated(l, target)) {
            loop_label = l;
            break;
        }
        if (l->u.l.equatedto != nullptr)
            break;
        // In `if (a) { if (b) x(); } else y();` the inner if's end label stands right before the
        // jump over the else part. It becomes another name for the outer end, so a false b leads
        // there in one jump.
        equate_label(l, target);
        unlink_entry(q);
        q = q->prev;
    }
    // With the labels merged away, only falling through could reach the new jump, and nothing
    // falls through a jump or a table dispatch. The entry is cut off and its reference returned;
    // the merged labels keep their new target.
    if (q->kind == CODE_JUMP || q->kind == CODE_SWITCH) {
        target->ref -= 1.0f;
        code_last = cp->prev;
        code_last->next = nullptr;
        forget_code_walk();
        return;
    }
    cp->kind = CODE_JUMP;
    forget_code_walk();
    // The jump leads back to a label with no code in between, as in `for (;;);` or `here: goto
    // here;`.
    if (loop_label != nullptr)
        report_warning("source code specifies an infinite loop\n");
}

void define_point(SourcePos *pos) {
    CodeEntry *cp = new_code_entry(CODE_POINT);
    cp->u.point.number = point_count;
    cp->u.point.pos = pos != nullptr ? *pos : token_pos;
    SourcePos *p = &cp->u.point.pos;
    // A measured count replaces the estimate: a point reached 50 times in 10 calls gets weight 5.
    // With a count of zero the estimate stands, and the test for positive calls avoids dividing by
    // zero.
    if (profile_calls > 0) {
        int n = profile_point_count(p->file, (int)p->column, (int)p->line);
        if (n > 0)
            ref_weight = (float)n / (float)profile_calls;
    }
    if (debug_level > 2)
        record_locus(identifiers_table, p);
    // The hook's code is added only where control can arrive, so nothing is placed after a jump.
    if (events.exec_point != nullptr && is_reachable(CODE_FOREST)) {
        Tree *e = nullptr;
        apply_event_hooks(events.exec_point, p, &e);
        if (e != nullptr)
            tree_to_dag(e, 0, 0);
    }
}

// ------------------------------------------------------------ returns

Symbol *local_address_in(Tree *e) {
    // Finds the local or parameter whose address may be the value of e, or null. Used only for a
    // warning.
    if (e == nullptr)
        return nullptr;
    Symbol *q;
    switch (generic(e->op)) {
    // A loaded or returned value is not followed. Without this stop, `return p;` would be taken
    // for returning the address of p itself.
    case INDIR:
    case CALL:
    case ARG:
        return nullptr;
    case ADDRL:
    case ADDRF:
        return e->u.sym;
    case RIGHT:
    case ASGN:
        // The value of both operators is that of the second operand when there is one.
        return local_address_in(e->kids[1] != nullptr ? e->kids[1] : e->kids[0]);
    case COND:
        assert(e->kids[1] && generic(e->kids[1]->op) == RIGHT);
        // Either arm may supply the value, so `c ? &x : 0` yields x.
        if ((q = local_address_in(e->kids[1]->kids[0])) != nullptr)
            return q;
        return local_address_in(e->kids[1]->kids[1]);
    // Other operators, such as the addition in `&a[1]`, pass the search on to both operands; a
    // missing operand ends it at the null test above.
    default:
        if ((q = local_address_in(e->kids[0])) != nullptr)
            return q;
        return local_address_in(e->kids[1]);
    }
}

// Stores or loads the result but does not leave the function: return_statement adds the jump, and
// at the end of the body control falls into the exit label.
void return_code(Tree *e) {
    if (e == nullptr) {
        apply_event_hooks(events.return_stmt, current_function, nullptr);
        return;
    }
    Type *rty = current_return_type();
    e = decay_tree(e);
    Type *ty = assignment_type(rty, e);
    // No type means the value cannot be assigned to the return type; after the error no code is
    // made for it.
    if (ty == nullptr) {
        report_error("illegal return type; found `%t' expected `%t'\n", e->type, rty);
        return;
    }
    if (!(isstruct(ty) && unqual(ty) == unqual(e->type)))
        e = cast_tree(e, ty);
    if (retv != nullptr) {
        // The structure result goes through the hidden pointer: a call
        // that returns a structure delivers into it directly, any other
        // value is copied there.
        if (is_struct_call_result(e))
            e = new_tree(RIGHT, e->type,
                         new_tree(CALLB, e->type, e->kids[0]->kids[0], symbol_tree(retv)),
                         indirection_tree(symbol_tree(retv)));
        else {
            Symbol *tag = unqual(retv->type->type)->u.sym;
            // C forbids assigning to a structure with const members but allows returning one, so
            // the flag is lowered for this single assignment and must be raised again right after
            // it.
            if (tag != nullptr && tag->u.s.const_fields) {
                tag->u.s.const_fields = 0;
                e = assignment_tree(ASGN, indirection_tree(symbol_tree(retv)), e);
                tag->u.s.const_fields = 1;
            } else
                e = assignment_tree(ASGN, indirection_tree(symbol_tree(retv)), e);
        }
        flush_tree_to_code(e, 0, 0);
        // The hook comes after the store, so it reads the finished result. No RET tree follows, as
        // the value has already been delivered.
        apply_event_hooks(events.return_stmt, current_function, indirection_tree(symbol_tree(retv)));
        return;
    }
    // With a hook present the value is kept in a temporary, so that the hook and the return both
    // read it while the expression is evaluated once.
    if (events.return_stmt != nullptr) {
        Symbol *p = new_generated_symbol(AUTO, e->type, level);
        add_local(p);
        flush_tree_to_code(symbol_assignment_tree(p, e), 0, 0);
        apply_event_hooks(events.return_stmt, current_function, symbol_tree(p));
        e = symbol_tree(p);
    }
    // The value already has the declared type and is now widened for returning: 300 returned from
    // a function of type unsigned char was cut to 44 and goes out as the int 44.
    if (!isfloat(e->type))
        e = cast_tree(e, promote_type(e->type));
    if (isptr(e->type)) {
        Symbol *q = local_address_in(e);
        if (q != nullptr) {
            const char *what = q->scope == PARAM ? "parameter" : "local";
            // Computed and generated symbols have no source name worth printing.
            if (q->computed || q->generated)
                report_warning("pointer to a %s is an illegal return value\n", what);
            else
                report_warning("pointer to %s `%s' is an illegal return value\n", what, q->name);
        }
    }
    flush_tree_to_code(new_tree(RET + optype(type_suffix_code(e->type)), e->type, e, nullptr), 0, 0);
}

// ------------------------------------------------------------ statement forms

Tree *test_expression(int tok) {
    Tree *p = comma_expression(tok);
    if (strict_level >= 2 && isfunc(p->type))
        report_warning("%s used in a conditional expression\n", function_designation(p));
    return condition_tree(p);
}

// Nonzero only when the first test is known to be true. For `i = 0` and `i < 10` the constant 0
// replaces the load of i and 0 < 10 folds to 1. A false or undecided test gives 0, and the loop is
// then entered at its test.
int fold_for_test(Tree *init, Tree *test) {
    if (init == nullptr || test == nullptr)
        return 0;
    if (generic(init->op) != ASGN || !is_address_op(init->kids[0]->op) ||
        generic(init->kids[1]->op) != CNST)
        return 0;
    Symbol *v = init->kids[0]->u.sym;
    Tree *c = init->kids[1];
    // A volatile variable may change between the store and the test.
    if (v == nullptr || v->type == nullptr || isvolatile(v->type))
        return 0;
    int op = generic(test->op);
    if (op != EQ && op != NE && op != LT && op != LE && op != GT && op != GE)
        return 0;
    Tree *load = test->kids[0];
    // The test must load the very variable that was set and compare it with a constant of the same
    // operator as the stored one; otherwise the two could not be folded together.
    if (generic(load->op) != INDIR || !is_address_op(load->kids[0]->op) ||
        load->kids[0]->u.sym != v || test->kids[1]->op != c->op)
        return 0;
    Tree *r = fold_tree(test->op, test->type, c, test->kids[1]);
    // If folding left anything but an int constant, the outcome counts as unknown.
    return r->op == CNSTI ? r->u.value.ival : 0;
}

// `loop` is the first label of the innermost loop, or 0 outside any loop; `swp` is the innermost
// switch or null. Both are handed down so that break, continue and case labels find their target.
void statement(int loop, SwitchRecord *swp, int lev) {
    if (++statement_depth > MAX_STATEMENT_DEPTH) {
        report_error("statements nested too deeply\n");
        exit(1);
    }
    float saved_weight = ref_weight;
    if (strict_level >= 2 && lev == 15)
        report_warning("more than 15 levels of nested statements\n");
    switch (t) {
    case IF:
        if_statement(reserve_label_numbers(2), loop, swp, lev + 1);
        break;
    case WHILE:
        // The switch is passed into the loop body because a case label may stand inside a loop
        // that lies within the switch.
        while_statement(reserve_label_numbers(3), swp, lev + 1);
        break;
    case DO:
        do_statement(reserve_label_numbers(3), swp, lev + 1);
        expect_token(';');
        break;
    case FOR:
        for_statement(reserve_label_numbers(4), swp, lev + 1);
        break;
    case SWITCH:
        // The loop is passed on so that `continue` inside the switch still reaches it.
        switch_statement(loop, reserve_label_numbers(2), lev + 1);
        break;
    case CASE:
        case_label(loop, swp, lev);
        break;
    case DEFAULT:
        default_label(loop, swp, lev);
        break;
    case BREAK:
        flush_tree_to_code(nullptr, 0, 0);
        define_point(nullptr);
        // The larger label number belongs to the construct opened later, which is the inner one.
        // With a loop at 5 and a switch at 8 inside it, `break` goes to 9; with a loop at 10
        // inside that switch it goes to 12.
        if (swp != nullptr && swp->label > loop)
            branch_to_label(swp->label + 1);
        else if (loop != 0)
            branch_to_label(loop + 2);
        else
            report_error("illegal break statement\n");
        t = next_token();
        expect_token(';');
        break;
    case CONTINUE:
        flush_tree_to_code(nullptr, 0, 0);
        define_point(nullptr);
        // Switches play no part here: in all three loop forms, loop + 1 is where the next turn
        // begins.
        if (loop != 0)
            branch_to_label(loop + 1);
        else
            report_error("illegal continue statement\n");
        t = next_token();
        expect_token(';');
        break;
    case GOTO:
        goto_statement();
        break;
    case RETURN:
        return_statement();
        break;
    case '{':
        parse_compound_statement(loop, swp, lev + 1);
        break;
    case ';':
        define_point(nullptr);
        t = next_token();
        break;
    case ASM:
        asm_statement();
        break;
    case IDENTIFIER:
        // Only the following colon tells a label from an expression that starts with a name. The
        // labelled statement is then parsed by a nested call.
        if (peek_next_char() == ':') {
            statement_label();
            statement(loop, swp, lev);
            break;
        }
        expression_statement();
        break;
    default:
        expression_statement();
        break;
    }
    if (token_kinds[t] != KIND_STMT && token_kinds[t] != KIND_EXPR && t != '}' &&
        t != END_OF_INPUT) {
        report_error("illegal statement termination\n");
        skip_to(0, stmt_end_stop);
    }
    ref_weight = saved_weight;
    statement_depth--;
}

// ------------------------------------------------------------ switch

void add_case_label(SwitchRecord *swp, long long value, int lab) {
    // The arrays start at 512 entries and double when full. The old ones are left to the
    // function's arena.
    if (swp->ncases >= swp->size) {
        int size = swp->size * 2;
        long long *values =
            (long long *)arena_allocate_array(size, sizeof(long long), ARENA_FUNC);
        Symbol **labels = (Symbol **)arena_allocate_array(size, sizeof(Symbol *), ARENA_FUNC);
        memcpy(values, swp->values, swp->ncases * sizeof(long long));
        memcpy(labels, swp->labels, swp->ncases * sizeof(Symbol *));
        swp->size = size;
        swp->values = values;
        swp->labels = labels;
    }
    // Insertion keeps the values sorted, as the bisection needs. Adding 3 to {1, 5} moves 5 up and
    // stores 3 at index 1. Equal values are moved as well, so a duplicate shows at index k, and
    // the bound test avoids reading the unused slot when the value is the largest.
    int k = swp->ncases;
    for (; k > 0 && swp->values[k - 1] >= value; k--) {
        swp->values[k] = swp->values[k - 1];
        swp->labels[k] = swp->labels[k - 1];
    }
    if (k < swp->ncases && swp->values[k] == value)
        report_error("duplicate case label `%L'\n", value);
    swp->values[k] = value;
    swp->labels[k] = find_or_make_label(lab);
    if (++swp->ncases == 258 && strict_level >= 2)
        report_warning("more than 257 cases in a switch\n");
}

// lab is the default label and lab + 1 the exit used by `break`.
void switch_statement(int loop, int lab, int lev) {
    t = next_token();
    expect_token('(');
    define_point(nullptr);
    Tree *e = comma_expression(')');
    if (!isint(e->type)) {
        report_error("illegal type `%t' in switch expression\n", e->type);
        e = retype_tree(e, inttype);
    }
    e = cast_tree(e, promote_type(e->type));
    SwitchRecord sw;
    // A plain, non-volatile variable of the promoted type serves as the selector itself, since
    // dispatch finishes before the body can change it. Anything else, such as a char that needs
    // converting or a volatile variable, is read once into a temporary.
    if (generic(e->op) == INDIR && is_address_op(e->kids[0]->op) &&
        e->kids[0]->u.sym->type == e->type && !isvolatile(e->type)) {
        sw.sym = e->kids[0]->u.sym;
        flush_tree_to_code(nullptr, 0, 0);
    } else {
        sw.sym = new_generated_symbol(REGISTER, e->type, level);
        add_local(sw.sym);
        flush_tree_to_code(symbol_assignment_tree(sw.sym, e), 0, 0);
    }
    // The dispatch code, made once the case values are known, goes where
    // this placeholder stands.
    CodeEntry *head = new_code_entry(CODE_SWITCH);
    sw.label = lab;
    sw.deflab = nullptr;
    sw.ncases = 0;
    sw.size = 512;
    sw.values = (long long *)arena_allocate_array(sw.size, sizeof(long long), ARENA_FUNC);
    sw.labels = (Symbol **)arena_allocate_array(sw.size, sizeof(Symbol *), ARENA_FUNC);
    // Each case is assumed to run less often than the code around the switch.
    ref_weight /= 10.0f;
    statement(loop, &sw, lev);
    // Without a default, an unmatched value must pass over the body, so the default label is
    // placed at its end.
    if (sw.deflab == nullptr) {
        sw.deflab = find_or_make_label(lab);
        define_label(lab);
        if (sw.ncases == 0)
            report_warning("switch statement with no cases\n");
    }
    if (label_has_references(lab + 1))
        define_label(lab + 1);
    // The list is P, head, body. It is cut after P so that the dispatch is appended there, and the
    // body is then linked on behind it, leaving P, dispatch, body with the placeholder gone. tail
    // remembers the body's end for code_last.
    CodeEntry *tail = code_last;
    forget_code_walk();
    code_last = head->prev;
    code_last->next = nullptr;
    if (sw.ncases > 0)
        switch_generate(&sw);
    // With no cases this jump is the whole dispatch. After a real one, which ends in a jump or a
    // table, branch_to_label drops it.
    branch_to_label(lab);
    if (head->next != nullptr) {
        code_last->next = head->next;
        head->next->prev = code_last;
        code_last = tail;
    }
}

// ------------------------------------------------ compound statements

void parse_compound_statement(int loop, SwitchRecord *swp, int lev) {
    flush_tree_to_code(nullptr, 0, 0);
    CodeEntry *cp = new_code_entry(CODE_BLOCKBEG);
    enter_scope();
    assert(level >= LOCAL);
    if (level == LOCAL)
        apply_event_hooks(events.function_entry, current_function, nullptr);
    define_point(nullptr);
    expect_token('{');
    // These lists are shared by all blocks. They are copied into `locals` before any statement is
    // parsed, so a nested block may reset them.
    autos = registers = nullptr;
    Type *rty = current_return_type();
    // Counterpart of the parameter made in define_function: this back end passes the result's
    // address itself, so the pointer is a local of the body, placed first among the register
    // locals.
    if (level == LOCAL && IR->wants_callb && isstruct(rty)) {
        retv = new_generated_symbol(AUTO, pointer_type(unqual(rty)), level);
        retv->defined = 1;
        retv->ref = 1.0f;
        registers = list_append(retv, registers);
    }
    // A typedef name followed by a colon is a statement label and must end the declarations.
    while (token_kinds[t] == KIND_TYPE || token_kinds[t] == KIND_SCLASS ||
           (t == IDENTIFIER && tsym != nullptr && tsym->sclass == TYPEDEF &&
            peek_next_char() != ':'))
        parse_declaration(declare_local);
    int nr = list_length(registers), na = list_length(autos);
    Symbol **locals = new_symbol_vector(nr + na);
    {
        Symbol **r = (Symbol **)list_to_vector(&registers, ARENA_STMT);
        Symbol **a = (Symbol **)list_to_vector(&autos, ARENA_STMT);
        memcpy(locals, r, nr * sizeof(Symbol *));
        memcpy(locals + nr, a, na * sizeof(Symbol *));
        locals[nr + na] = nullptr;
    }
    cp->u.block.locals = locals;
    apply_event_hooks(events.block_entry, locals, nullptr);
    while (token_kinds[t] == KIND_STMT || token_kinds[t] == KIND_EXPR)
        statement(loop, swp, lev);
    flush_tree_to_code(nullptr, 0, 0);
    // Runs before the sort, once all uses in the block have been counted.
    for_each_symbol_at_level(identifiers_table, level, check_symbol_at_scope_end, nullptr);
    // Busier locals first; equal weights keep declaration order, and the
    // locals declared register stay in front.
    for (int i = nr + 1; i < nr + na; i++) {
        // With one register local and automatic weights 2, 9, 2 the automatic ones become 9, 2, 2.
        // The strict comparison leaves the two equal ones in their original order.
        Symbol *p = locals[i];
        int j = i - 1;
        for (; j >= nr && locals[j]->ref < p->ref; j--)
            locals[j + 1] = locals[j];
        locals[j + 1] = p;
    }
    // If the body's end can be reached, a return is supplied here. It needs no jump because the
    // exit label comes next; a label at the end also counts as reachable.
    if (level == LOCAL) {
        CodeEntry *q = code_last;
        while (q->kind < CODE_LABEL)
            q = q->prev;
        if (q->kind != CODE_JUMP) {
            if (is_void_type(rty))
                return_code(nullptr);
            else {
                report_warning("missing return value\n");
                return_code(missing_return_value(rty));
            }
        }
    }
    apply_event_hooks(events.block_exit, locals, nullptr);
    cp->u.block.level = level;
    // The tables must be recorded before exit_scope leaves this block's scope.
    cp->u.block.identifiers = identifiers_table;
    cp->u.block.types = types_table;
    CodeEntry *end = new_code_entry(CODE_BLOCKEND);
    end->u.begin = cp;
    if (is_reachable(CODE_FOREST))
        define_point(nullptr);
    // A nested block closes itself, leaving the scope before reading past the brace so that the
    // next name is looked up outside it. For the function body define_function does both, after it
    // has placed the exit label.
    if (level > LOCAL) {
        exit_scope();
        expect_token('}');
    }
}

void check_symbol_at_scope_end(Symbol *p, void *) {
    // Marking these as addressed keeps them out of registers in the test further down.
    if (p->scope >= PARAM && (isvolatile(p->type) || isfunc(p->type)))
        p->addressed = 1;
    if (strict_level >= 2 && p->defined && p->ref == 0.0f) {
        if (p->sclass == STATIC)
            report_warning("static `%t %s' is not referenced\n", p->type, p->name);
        else if (p->scope == PARAM)
            report_warning("parameter `%t %s' is not referenced\n", p->type, p->name);
        else if (p->scope >= LOCAL && p->sclass != EXTERN)
            report_warning("local `%t %s' is not referenced\n", p->type, p->name);
    }
    // One use inside a loop, at weight 10, is enough to qualify, whereas two uses in straight code
    // add up to 2 and are not.
    if (p->sclass == AUTO && (p->scope >= LOCAL || (p->scope == PARAM && nregs == 0)) &&
        !p->addressed && isscalar(p->type) && p->ref >= 3.0f)
        p->sclass = REGISTER;
    // A static function that is declared but not used may stay undefined; only a referenced one is
    // an error.
    if (level == GLOBAL && p->sclass == STATIC && !p->defined && isfunc(p->type) &&
        p->ref != 0.0f)
        report_error("undefined static `%t %s'\n", p->type, p->name);
    assert(!(level == GLOBAL && p->sclass == STATIC && !p->defined && !isfunc(p->type)));
}

void define_function(int sclass, const char *name, Type *ty, Symbol *params[], SourcePos pos) {
    Type *rty = function_return_type(ty);
    if (isstruct(rty) && rty->size == 0)
        report_error("illegal use of incomplete type `%t'\n", rty);
    int n = 0;
    while (params[n] != nullptr)
        n++;
    // A nameless last entry does not stand for a parameter and is cut off, so n counts the real
    // ones.
    if (n > 0 && params[n - 1]->name == nullptr)
        params[--n] = nullptr;
    if (strict_level >= 2 && n > 31)
        report_warning("more than 31 parameters in function `%s'\n", name);
    Symbol **caller, **callee;
    // Both paths yield two parallel vectors: caller describes the arguments as passed, callee the
    // parameters as the body sees them.
    if (ty->u.fn.oldstyle)
        ty = old_style_parameters(name, ty, rty, params, n, &caller, &callee);
    else
        prototype_parameters(name, params, n, &caller, &callee);
    for (int i = 0; callee[i] != nullptr; i++)
        if (callee[i]->type->size == 0) {
            // After the error both views become int, so that later steps have a type with a size.
            report_error("undefined size for parameter `%t %s'\n", callee[i]->type,
                         callee[i]->name);
            caller[i]->type = callee[i]->type = inttype;
        }
    if (strict_level >= 2 && sclass != STATIC && strcmp(name, "main") == 0) {
        if (ty->u.fn.oldstyle)
            report_warning("`%t %s()' is a non-ANSI definition\n", rty, name);
        else if (!is_ansi_main(ty, rty, callee))
            report_warning("`%s' is a non-ANSI definition\n", declarator_text(ty, name));
    }
    // Looked up before declare_global enters this definition, so an earlier one can be recognized.
    Symbol *p = lookup_symbol(name, identifiers_table);
    if (p != nullptr && isfunc(p->type) && p->defined)
        report_error("redefinition of `%s' previously defined at %w\n", p->name, &p->src);
    current_function = declare_global(sclass, name, ty, &pos);
    // Reserved before the body is parsed, because every return statement jumps to it.
    current_function->u.fn.exit_label = reserve_label_numbers(1);
    current_function->u.fn.callee = callee;
    current_function->u.fn.pos = token_pos;
    current_function->u.fn.ncalls = 0;
    current_function->defined = 1;
    if (crossref)
        record_symbol_use(current_function, &current_function->src);
    if (print_decls)
        print_prototype(current_function, callee);
    if (profile_calls >= 0)
        profile_calls = profile_function_count(current_function->name, pos.file);
    // Labels belong to one function, so both tables start empty. Together with the weight and the
    // code list they must be reset before the body is parsed.
    labels_table = new_symbol_table(nullptr, LABELS);
    stmt_labels_table = new_symbol_table(nullptr, LABELS);
    ref_weight = 1.0f;
    nregs = 0;
    code_last = &code_start;
    code_start.next = nullptr;
    forget_code_walk();
    if (!IR->wants_callb && isstruct(rty))
        retv = new_generated_symbol(AUTO, pointer_type(unqual(rty)), PARAM);
    parse_compound_statement(0, nullptr, 0);
    // The common end of all returns, and the one place where the function_exit hook is applied.
    define_label(current_function->u.fn.exit_label);
    apply_event_hooks(events.function_exit, current_function, nullptr);
    flush_tree_to_code(nullptr, 0, 0);
    // Leaves the body's scope, which parse_compound_statement keeps open for its caller.
    exit_scope();
    assert(level == PARAM);
    for_each_symbol_at_level(identifiers_table, PARAM, check_symbol_at_scope_end, nullptr);
    // The hidden pointer becomes the first parameter: {a, b, null} turns into {retv, a, b, null},
    // the copied n + 1 entries including the null. The caller's view gets its own copy of the
    // symbol.
    if (!IR->wants_callb && isstruct(rty)) {
        Symbol **a = new_symbol_vector(n + 1);
        a[0] = retv;
        memcpy(&a[1], callee, (n + 1) * sizeof(Symbol *));
        callee = a;
        Symbol **b = new_symbol_vector(n + 1);
        b[0] = copy_symbol(retv);
        memcpy(&b[1], caller, (n + 1) * sizeof(Symbol *));
        caller = b;
    }
    // For a back end that takes no structure arguments the parameter is passed as a pointer. The
    // types change only now, after the body has been parsed with the structure types, and
    // structarg marks the difference.
    if (!IR->wants_argb)
        for (int i = 0; caller[i] != nullptr; i++)
            if (isstruct(caller[i]->type)) {
                caller[i]->type = pointer_type(caller[i]->type);
                callee[i]->type = pointer_type(callee[i]->type);
                caller[i]->structarg = callee[i]->structarg = 1;
            }
    // Undoes any register choice made for parameters by check_symbol_at_scope_end.
    if (debug_level >= 2)
        for (int i = 0; callee[i] != nullptr; i++)
            callee[i]->sclass = AUTO;
    if (current_function->sclass != STATIC)
        IR->export_(current_function);
    if (debug_level && IR->dbgsymbol != nullptr) {
        switch_segment(SEG_CODE);
        IR->dbgsymbol(current_function);
    }
    switch_segment(SEG_CODE);
    IR->function(current_function, caller, callee, current_function->u.fn.ncalls);
    if (debug_level && IR->dbgfuncend != nullptr)
        IR->dbgfuncend(current_function, (int)current_line);
    // Possible only now, since a goto may name a label that appears anywhere later in the body.
    for_each_symbol_at_level(stmt_labels_table, LABELS, check_label_defined, nullptr);
    // The parameter scope ends before the brace is consumed: expect_token reads the next token,
    // whose name must not be matched against a parameter.
    exit_scope();
    expect_token('}');
    labels_table = stmt_labels_table = nullptr;
    // Must be cleared, or the next function would take the structure path in return_code.
    retv = nullptr;
    current_function = nullptr;
}
