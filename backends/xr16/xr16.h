// xr16.h: what the xr16 back end shares beyond its target record: the cost
// hook of its grammar's floating rules, and the register map that the 1802
// records share with it.
#ifndef XR16_H
#define XR16_H

#include "ansic.h"

// Reports "floating point not implemented" once per run, as an error, and
// returns 2; the grammar charges it for every floating rule, and the back
// end calls it for every floating value it meets.
int notefloat(void);

// The register map of a 16-bit record with 2-byte registers and pairs: for
// an operator kind's suffix and size, the wildcard of its registers (intw
// for 1- and 2-byte integers, pointers and blocks, longw for 4-byte
// integers, floatw for floating values), or null.
Symbol *xr16wildcard(int opkind, Symbol *intw, Symbol *longw, Symbol *floatw);

#endif
