// Weak stand-ins for the parts of the compiler that are not built yet, so
// that every step links and runs.  Each module that lands defines its
// functions and globals for real, and its stand-ins here are dropped.
#include "ansic.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"

[[noreturn]] static void not_built(const char *what) {
    fprintf(stderr, "ansic: %s is not built yet\n", what);
    exit(1);
}

__attribute__((weak)) int salign;
__attribute__((weak)) int dalign;
__attribute__((weak)) void (*emithook)(Node *p, int nt);
__attribute__((weak)) void checkroot(Node *p) { not_built("checkroot"); }
__attribute__((weak)) Target alphaosfIR;
__attribute__((weak)) Target mipsirixIR;
__attribute__((weak)) Target m1IR;
__attribute__((weak)) Target xr16IR;
__attribute__((weak)) Target tq4mKAIR;
__attribute__((weak)) Target tq4mKBIR;
__attribute__((weak)) Target tq4mKCIR;
__attribute__((weak)) Target tq4mKDIR;
__attribute__((weak)) Target sparcsunIR;
__attribute__((weak)) Target sparcsolarisIR;
__attribute__((weak)) Target x86win32IR;
__attribute__((weak)) Target x86linuxIR;
__attribute__((weak)) Type *chartype;
__attribute__((weak)) Type *doubletype;
__attribute__((weak)) Type *floattype;
__attribute__((weak)) Type *inttype;
__attribute__((weak)) Type *longdoubletype;
__attribute__((weak)) Type *longtype;
__attribute__((weak)) Type *longlongtype;
__attribute__((weak)) Type *shorttype;
__attribute__((weak)) Type *signedchartype;
__attribute__((weak)) Type *unsignedchartype;
__attribute__((weak)) Type *unsignedlongtype;
__attribute__((weak)) Type *unsignedshorttype;
__attribute__((weak)) Type *unsignedtype;
__attribute__((weak)) Type *unsignedlonglongtype;
__attribute__((weak)) Type *voidtype;
__attribute__((weak)) Type *voidptrtype;
__attribute__((weak)) Type *funcptrtype;
__attribute__((weak)) Type *charptrtype;
__attribute__((weak)) Type *unsignedptrtype;
__attribute__((weak)) Type *signedptrtype;
__attribute__((weak)) Type *widechar;
