// m1.h: what the Magic-1 grammar's matcher needs of the back end (m1.cpp):
// the cost hooks that its rules call.  The generated matcher lives in the
// same namespace.
#ifndef M1_H
#define M1_H

#include "ansic.h"

namespace m1 {

// 1 when both trees are null, or have the same operator and first symbol
// and equal kids.
int treesequal(Node *p, Node *q);

// 1 for an integer conversion (CVI or CVU).
int isintconv(Node *p);

// At an assignment p: 3 when the left (rmwcost) or the right (rmwcostright)
// operand of the stored value reads the location assigned, else 0x7fff.
int rmwcost(Node *p);
int rmwcostright(Node *p);

// 3 when p's operand has 4 (kidsize4cost) or 8 (kidsize8cost) bytes, else
// 0x7fff.
int kidsize4cost(Node *p);
int kidsize8cost(Node *p);

}  // namespace m1

#endif
