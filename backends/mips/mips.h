// mips.h: what the mips/irix back end shares with its grammar's costs.
#ifndef MIPS_H
#define MIPS_H

#include "ansic.h"

namespace mips {

// Position-independent code: 1 by default for the big-endian record, set
// by "-pic=0" and "-pic=1".  It picks the indirect jump that matches the
// entries of switch tables.
extern int picflag;

}  // namespace mips

#endif
