// sparc.h: what the SPARC back end shares beyond its two target records
// (sparc/sun and sparc/solaris, both in sparc.cpp): the cost hook of its
// grammar's 13-bit immediate operands.
#ifndef SPARC_H
#define SPARC_H

#include "ansic.h"

// 0 when p's constant or frame offset fits a 13-bit immediate with room
// for a word's offset added (-4096 to 4091), else 32767.
int imm13cost(Node *p);

#endif
