#!/usr/bin/env python3
"""Checks every record's refusals of the flag and metric options.

Each row names a target's options and the reason that their refusal must
give, or the refused options each with its reason in row order, or None when
the target takes the options.  A refused option draws exactly the line
"1: invalid option `OPTION': REASON" and exit status 1; options taken draw
no refusal and status 0.  Every target also compiles with none of
these options without a refusal: its record meets its own table.
"""
import subprocess
import sys

X86 = [
    ("-charmetric=2,2,0", "this target takes char of 1 byte"),
    ("-shortmetric=4,4,0", "this target takes short of 2 bytes"),
    ("-intmetric=2,2,0", "this target takes int of 4 bytes"),
    ("-longmetric=8,8,0 -longlongmetric=8,8,0",
     [("-longmetric=8,8,0", "this target takes long of 4 bytes"),
      ("-longlongmetric=8,8,0", "this target takes long long of 4 bytes")]),
    ("-longlongmetric=8,8,0", "this target takes long long of 4 bytes"),
    ("-floatmetric=8,8,1", "this target takes float of 4 bytes"),
    ("-floatmetric=4,4,0", "this target keeps float constants in memory"),
    ("-doublemetric=4,4,1", "this target takes double of 8 bytes"),
    ("-doublemetric=8,8,0", "this target keeps double constants in memory"),
    ("-longdoublemetric=16,16,1", "this target takes long double of 8 bytes"),
    ("-longdoublemetric=8,8,0", "this target keeps long double constants in memory"),
    ("-ptrmetric=8,8,0", "this target takes pointer of 4 bytes"),
    ("-wants_dag=1", "this target takes no shared nodes"),
    ("-wants_callb=1", "this target returns structures through an address"),
    ("-little_endian=0", "this target is little-endian"),
    ("-left_to_right=1", "this target pushes arguments right to left"),
    ("-wants_argb=0", "this target passes structures by value"),
    ("-mulops_calls=1", None),
    ("-doublemetric=8,4,1", None),
]

M1 = [
    ("-charmetric=2,2,0 -shortmetric=2,1,0",
     [("-charmetric=2,2,0", "this target takes char of 1 byte aligned to 1")]),
    ("-shortmetric=2,2,0", "this target takes short of 2 bytes aligned to 1"),
    ("-intmetric=4,1,0", "this target takes int of 2 bytes aligned to 1"),
    ("-longmetric=4,4,1", "this target takes long of 4 bytes aligned to 1"),
    ("-longmetric=4,1,0", "this target keeps long constants in memory"),
    ("-longlongmetric=8,1,1", "this target takes long long of 4 bytes aligned to 1"),
    ("-longlongmetric=4,1,0", "this target keeps long long constants in memory"),
    ("-floatmetric=4,4,1", "this target takes float of 4 bytes aligned to 1"),
    ("-floatmetric=4,1,0", "this target keeps float constants in memory"),
    ("-doublemetric=4,1,1", "this target takes double of 8 bytes aligned to 1"),
    ("-doublemetric=8,1,0", "this target keeps double constants in memory"),
    ("-longdoublemetric=8,8,1", "this target takes long double of 8 bytes aligned to 1"),
    ("-longdoublemetric=8,1,0", "this target keeps long double constants in memory"),
    ("-ptrmetric=4,1,0", "this target takes pointer of 2 bytes aligned to 1"),
    ("-structmetric=0,2,0", "this target aligns structures to 1 byte"),
    ("-left_to_right=0", "this target evaluates arguments left to right"),
    ("-wants_dag=1", "this target takes no shared nodes"),
    ("-little_endian=1", "this target is big-endian"),
    ("-wants_callb=0", None),
    ("-wants_argb=0", None),
    ("-shortmetric=2,1,1", None),
]

XR16 = [
    ("-intmetric=4,4,0", "this target takes int of 2 bytes"),
    ("-longmetric=3,1,0", "this target takes long of 1, 2 or 4 bytes"),
    ("-longlongmetric=8,8,0", "this target takes long long of 1, 2 or 4 bytes"),
    ("-ptrmetric=4,4,0", "this target takes pointer of 2 bytes"),
    ("-wants_dag=1", "this target takes no shared nodes"),
    ("-wants_callb=1", "this target returns structures through an address"),
    ("-left_to_right=0", "this target evaluates arguments left to right"),
    ("-little_endian=1", "this target is big-endian"),
    ("-wants_argb=1", None),
    ("-mulops_calls=0", None),
    ("-longmetric=2,2,0", None),
]


def tq4m(word, long_):
    def size(n):
        return f"{n} byte" + ("s" if n > 1 else "")
    rows = [
        ("-charmetric=2,1,0 -shortmetric=2,1,0 -intmetric=2,1,0",
         [("-charmetric=2,1,0", "this target takes char of 1 byte")]
         + ([("-shortmetric=2,1,0", "this target takes short of 1 byte"),
             ("-intmetric=2,1,0", "this target takes int of 1 byte")] if word == 1 else [])),
        ("-shortmetric=4,1,0 -intmetric=4,1,0 -longmetric=8,1,0 -longlongmetric=8,1,0",
         [("-shortmetric=4,1,0", f"this target takes short of {size(word)}"),
          ("-intmetric=4,1,0", f"this target takes int of {size(word)}"),
          ("-longmetric=8,1,0", f"this target takes long of {size(long_)}"),
          ("-longlongmetric=8,1,0", "this target takes long long of 4 bytes")]),
        ("-floatmetric=8,8,1", "this target takes float of 4 bytes"),
        ("-doublemetric=8,8,1", "this target takes double of 4 bytes"),
        ("-longdoublemetric=8,8,1", "this target takes long double of 4 bytes"),
        ("-ptrmetric=4,4,0", "this target takes pointer of 2 bytes"),
        ("-wants_dag=1", "this target takes no shared nodes"),
        ("-wants_callb=1", "this target returns structures through an address"),
        ("-mulops_calls=0", "this target multiplies and divides by calls"),
        ("-wants_argb=1", "this target passes structures through an address"),
        ("-left_to_right=0", "this target evaluates arguments left to right"),
        ("-little_endian=1", "this target is big-endian"),
    ]
    if word == 1:
        rows.append(("-longmetric=1,1,0", "this target takes long of 2 bytes"))
    else:
        rows.append(("-longmetric=2,1,0", "this target takes long of 4 bytes"))
    return rows


MIPS = [
    ("-charmetric=2,2,0", "this target takes char of 1 byte"),
    ("-shortmetric=4,4,0", "this target takes short of 2 bytes"),
    ("-intmetric=2,2,0 -longmetric=8,8,0 -longlongmetric=8,8,0",
     [("-intmetric=2,2,0", "this target takes int of 4 bytes"),
      ("-longmetric=8,8,0", "this target takes long of 4 bytes"),
      ("-longlongmetric=8,8,0", "this target takes long long of 4 bytes")]),
    ("-floatmetric=8,8,1", "this target takes float of 4 bytes"),
    ("-floatmetric=4,4,0", "this target keeps float constants in memory"),
    ("-doublemetric=4,4,1", "this target takes double of 8 bytes"),
    ("-doublemetric=8,8,0", "this target keeps double constants in memory"),
    ("-longdoublemetric=16,16,1", "this target takes long double of 8 bytes"),
    ("-longdoublemetric=8,8,0", "this target keeps long double constants in memory"),
    ("-ptrmetric=8,8,0", "this target takes pointer of 4 bytes"),
    ("-structmetric=0,16,0", "this target aligns structures to at most 8 bytes"),
    ("-wants_dag=1", "this target takes no shared nodes"),
    ("-wants_callb=1", "this target returns structures through an address"),
    ("-left_to_right=0", "this target evaluates arguments left to right"),
    ("-wants_argb=0", "this target passes structures by value"),
    ("-little_endian=1", None),
    ("-mulops_calls=1", None),
    ("-structmetric=0,8,0 -doublemetric=8,4,1 -intmetric=4,2,0", None),
]

SPARC = [
    ("-charmetric=2,2,0", "this target takes char of 1 byte aligned to 1"),
    ("-shortmetric=2,1,0", "this target takes short of 2 bytes aligned to 2"),
    ("-intmetric=4,2,0 -longmetric=4,2,0",
     [("-intmetric=4,2,0", "this target takes int of 4 bytes aligned to 4"),
      ("-longmetric=4,2,0", "this target takes long of 4 bytes aligned to 4")]),
    ("-longlongmetric=8,8,0", "this target takes long long of 4 bytes aligned to 4"),
    ("-floatmetric=4,4,0", "this target keeps float constants in memory"),
    ("-doublemetric=8,4,1", "this target takes double of 8 bytes aligned to 8"),
    ("-doublemetric=8,8,0", "this target keeps double constants in memory"),
    ("-longdoublemetric=16,16,1", "this target takes long double of 8 bytes aligned to 8"),
    ("-ptrmetric=8,8,0", "this target takes pointer of 4 bytes aligned to 4"),
    ("-little_endian=1", "this target is big-endian"),
    ("-wants_callb=0", "this target returns structures through an address"),
    ("-wants_argb=1", "this target passes structures through an address"),
    ("-wants_dag=1", "this target takes no shared nodes"),
    ("-mulops_calls=1", None),
    ("-left_to_right=0", None),
    ("-unsigned_char=1", None),
    ("-structmetric=0,4,0", None),
]

ALPHA = [
    ("-intmetric=8,8,0", "this target takes int of 4 bytes"),
    ("-longdoublemetric=16,16,1", "this target takes long double of 8 bytes"),
    ("-floatmetric=4,4,0", "this target keeps float constants in memory"),
    ("-ptrmetric=4,4,0", "this target takes pointer of 8 bytes"),
    ("-structmetric=0,16,0", "this target aligns structures to at most 8 bytes"),
    ("-wants_dag=1", "this target takes no shared nodes"),
    ("-wants_callb=1", "this target returns structures through an address"),
    ("-wants_argb=0", "this target passes structures by value"),
    ("-left_to_right=0", "this target evaluates arguments left to right"),
    ("-little_endian=0", "this target is little-endian"),
]

BYTECODE = [
    ("-wants_dag=1", "the bytecode listing takes no shared nodes"),
    ("-wants_callb=1", "the bytecode listing cannot take structure results as blocks"),
    ("-wants_argb=1", "the bytecode listing cannot take structure arguments as blocks"),
    ("-mulops_calls=1", None),
    ("-little_endian=1", None),
]

SYMBOLIC = [
    ("-mulops_calls=1",
     "the symbolic listing cannot take multiplications, divisions and remainders as calls"),
    ("-wants_dag=0", None),
    ("-wants_callb=1", None),
    ("-left_to_right=0", None),
]

NULL = [(options, None) for options in (
    "-wants_dag=1", "-wants_callb=1", "-wants_argb=0", "-mulops_calls=1", "-left_to_right=0",
    "-little_endian=0", "-intmetric=2,2,0", "-floatmetric=4,4,0")]

TABLE = {
    "alpha/osf": ALPHA,
    "x86/win32": X86,
    "x86/linux": X86,
    "m1": M1,
    "mips/irix": MIPS,
    "xr16": XR16,
    "tq4mKA": tq4m(2, 4),
    "tq4mKB": tq4m(2, 4),
    "tq4mKC": tq4m(2, 4),
    "tq4mKD": tq4m(1, 2),
    "sparc/sun": SPARC,
    "sparc/solaris": SPARC,
    "bytecode": BYTECODE,
    "symbolic": SYMBOLIC,
    "symbolic/osf": SYMBOLIC,
    "null": NULL,
}


def main():
    ansic = sys.argv[1]
    failures = 0

    def run(target, options):
        r = subprocess.run(["ansic", "-target=" + target] + options, executable=ansic,
                           input=b"int x;\n", capture_output=True, timeout=60)
        lines = [l for l in r.stderr.decode(errors="replace").splitlines() if "invalid option" in l]
        return r.returncode, lines

    for target, rows in TABLE.items():
        status, lines = run(target, [])
        if status != 0 or lines:
            print(f"FAIL: {target} without options: status {status}, {lines}")
            failures += 1
        for options, refused in rows:
            if isinstance(refused, str):
                refused = [(options, refused)]
            status, lines = run(target, options.split())
            want = [f"1: invalid option `{o}': {reason}" for o, reason in refused or []]
            if lines != want or status != (1 if want else 0):
                print(f"FAIL: {target} {options}: status {status}, {lines}; expected {want}")
                failures += 1
    print(f"{failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
