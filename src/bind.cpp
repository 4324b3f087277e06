// The target table: the seventeen names that "-target=" accepts, in the
// order the unknown-target message lists them, bound to their records.
#include "ansic.h"

Target *IR;

TargetBinding targets[] = {
    {"alpha/osf", &alphaosfIR},
    {"mips/irix", &mipsirixIR},
    {"m1", &m1IR},
    {"xr16", &xr16IR},
    {"tq4mKA", &tq4mKAIR},
    {"tq4mKB", &tq4mKBIR},
    {"tq4mKC", &tq4mKCIR},
    {"tq4mKD", &tq4mKDIR},
    {"sparc/sun", &sparcsunIR},
    {"sparc/solaris", &sparcsolarisIR},
    {"x86/win32", &x86win32IR},
    {"x86/linux", &x86linuxIR},
    {"symbolic/osf", &symbolicosfIR},
    {"symbolic/irix", &symbolicirixIR},
    {"symbolic", &symbolicirixIR},
    {"bytecode", &bytecodeIR},
    {"null", &nullIR},
    {nullptr, nullptr},
};

#define TARGET_FLAG(name)                                                         \
    {"-" #name "=", [](const Target *t) -> unsigned { return t->name; },          \
     [](Target *t, unsigned bit) { t->name = bit & 1; }}
const TargetFlag targetflags[6] = {
    TARGET_FLAG(little_endian), TARGET_FLAG(mulops_calls), TARGET_FLAG(wants_callb),
    TARGET_FLAG(wants_argb),    TARGET_FLAG(left_to_right), TARGET_FLAG(wants_dag),
};
