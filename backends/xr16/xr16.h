// xr16.h: what the xr16 back end shares beyond its target record: the cost
// hook of its grammar's floating rules.
#ifndef XR16_H
#define XR16_H

#include "ansic.h"

// Reports "floating point not implemented" once per run, as an error, and
// returns 2; the grammar charges it for every floating rule, and the back
// end calls it for every floating value it meets.
int notefloat(void);

#endif
