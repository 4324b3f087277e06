// The null target: every operation does nothing, so only the front end's
// checks run and nothing is written.
#include "ansic.h"

namespace {

// These functions have internal linkage, so other files reach them only through the pointers
// stored in nullIR.
void address(Symbol *, Symbol *, int) {}
void blockbeg(FrameMark *) {}
void blockend(FrameMark *) {}
void defaddress(Symbol *) {}
// The profiling hooks call defconst and space through IR without a null test, so even an empty
// body has to be supplied.
void defconst(int, int, Value) {}
void defstring(int, const char *) {}
void namesymbol(Symbol *) {}
void emitforest(Node *) {}
void export_(Symbol *) {}
void function(Symbol *, Symbol *[], Symbol *[], int) {}
// The one operation with a result: it hands the forest back unchanged, so the caller still gets
// the list it passed in.
Node *genforest(Node *forest) { return forest; }
void global(Symbol *) {}
void import(Symbol *) {}
void local(Symbol *) {}
void progbeg(int, char *[]) {}
void progend(void) {}
void segment(int) {}
void space(int) {}
void dbgblock(int, int, Symbol *[]) {}
void dbgend(SourcePos *, Symbol *, SourcePos *[], Symbol *[], void *) {}
void dbgfuncend(Symbol *, int) {}
void dbginit(const char *, int, char *[]) {}
// With a "-g" prefix the driver saves this pointer, installs its echo hook in its place and calls
// this one from there.
void dbgline(SourcePos *) {}
void dbgsymbol(Symbol *) {}
void dbgtype(Symbol *) {}

}  // namespace

Target nullIR = {
    .charmetric = {1, 1, 0},
    .shortmetric = {2, 2, 0},
    .intmetric = {4, 4, 0},
    .longmetric = {8, 8, 1},
    .longlongmetric = {8, 8, 1},
    .floatmetric = {4, 4, 1},
    .doublemetric = {8, 8, 1},
    .longdoublemetric = {16, 16, 1},
    .ptrmetric = {4, 4, 0},
    .structmetric = {0, 4, 0},
    .little_endian = 1,
    .mulops_calls = 0,
    .wants_callb = 0,
    .wants_argb = 0,
    .left_to_right = 1,
    .wants_dag = 0,
    .unsigned_char = 0,
    .address = address,
    .blockbeg = blockbeg,
    .blockend = blockend,
    .defaddress = defaddress,
    .defconst = defconst,
    .defstring = defstring,
    .namesymbol = namesymbol,
    .emitforest = emitforest,
    .export_ = export_,
    .function = function,
    .genforest = genforest,
    .global = global,
    .import = import,
    .local = local,
    .progbeg = progbeg,
    .progend = progend,
    .segment = segment,
    .space = space,
    .dbgblock = dbgblock,
    .dbgend = dbgend,
    .dbgfuncend = dbgfuncend,
    .dbginit = dbginit,
    .dbgline = dbgline,
    .dbgsymbol = dbgsymbol,
    .dbgtype = dbgtype,
    .x = {},
};
