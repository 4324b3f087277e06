// The records of the back ends that are not built yet: each is a distinct,
// empty object in the target table, and the driver refuses a record
// without a progbeg.  A back end's own definition replaces its record here
// at link time when it lands.
#include "ansic.h"

