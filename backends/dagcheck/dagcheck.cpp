// dagcheck.cpp: the DAG checker.  Its matcher, generated from
// dagcheck.grammar, derives every nonterminal of a node; a root that
// derives stmt only at a cost above 0 has a kid of the wrong type class.
// After labelling, the chosen derivation is walked kids first, and each
// node's size is tested against the sizes of the C types of its class.
#include "ansic.h"
#include "dagcheck_matcher.h"

// The size of a node is the size of some C type of its type class.
static bool checksize(Node *p) {
    int size = opsize(p->op);
    switch (optype(p->op)) {
    case F:
        return size == floattype->size || size == doubletype->size || size == longdoubletype->size;
    case I:
    case U:
        return size == chartype->size || size == shorttype->size || size == inttype->size ||
               size == longtype->size || size == longlongtype->size || size == signedptrtype->size ||
               size == unsignedptrtype->size;
    case P:
        return size == voidptrtype->size || size == funcptrtype->size;
    case V:
    case B:
        return size == 0;
    }
    return false;
}

static void checkreduce(Node *p, int nt) {
    int rulenumber = dagcheck::_rule(p->x.match, nt);
    assert(rulenumber);
    Node *kids[2];
    dagcheck::_kids(p, rulenumber, kids);
    const short *nts = dagcheck::_kidnonterms[rulenumber];
    for (int i = 0; nts[i]; i++)
        checkreduce(kids[i], nts[i]);
    if (!checksize(p)) {
        print_dag(p, 2);
        assert(0);
    }
}

void checkroot(Node *p) {
    dagcheck::_label(p);
    if (matchcost(p->x.match, dagcheck::_stmt_NT) > 0) {
        print_dag(p, 2);
        assert(0);
    }
    checkreduce(p, dagcheck::_stmt_NT);
}
