// stab.cpp: the stabs debug-information writer.  Only the label prefix is
// built so far; back ends that write stabs set it in their progbeg.
#include "ansic.h"

const char *stablabelprefix = "L";
