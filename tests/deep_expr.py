#!/usr/bin/env python3
"""Compiles very deep expressions for every tree-grammar target.

An expression such as d*(d*(...)) nested hundreds of levels deep can cost
more than the matchers count: no rule then covers it.  The compiler must
report that as the counted error "expression too complicated" (status 1),
never fail an assertion or report a corrupt node; a shallow one compiles.
The inputs are generated here.

  deep_expr.py ANSIC
"""
import subprocess
import sys

TARGETS = ["x86/linux", "x86/win32", "m1", "xr16", "tq4mKA", "tq4mKB", "tq4mKC", "tq4mKD",
           "mips/irix", "alpha/osf", "sparc/sun", "sparc/solaris"]
BAD = (b"Assertion", b"compiler error", b"is corrupt", b"runtime error", b"AddressSanitizer")
# The messages a failed compilation of these inputs may give: the limit
# itself, the error limit it can reach, and the xr16's floating point.
KNOWN = (b"1: expression too complicated", b"1: too many errors",
         b"1: floating point not implemented")


def source(op, depth):
    return ("double d; double f(void) { return " + ("d%s(" % op) * depth + "d" +
            ")" * depth + "; }\n").encode()


def main():
    ansic = sys.argv[1]
    failures = []
    for target in TARGETS:
        for op, depth in (("*", 4), ("*", 800), ("+", 990), ("*", 990)):
            r = subprocess.run(["ansic", "-target=" + target], executable=ansic,
                               input=source(op, depth), capture_output=True, timeout=120)
            what = f"{target}, {depth} levels of {op}"
            errors = [l for l in r.stderr.splitlines() if l.startswith(b"1: ")]
            if r.returncode not in (0, 1) or any(b in r.stderr for b in BAD):
                failures.append(f"{what}: status {r.returncode}\n{r.stderr.decode()[-500:]}")
            elif r.returncode == 1 and (not errors or any(l not in KNOWN for l in errors)):
                failures.append(f"{what}: unexpected diagnostics\n{r.stderr.decode()[-500:]}")
            elif target != "xr16" and depth == 4 and r.returncode != 0:
                failures.append(f"{what}: not compiled\n{r.stderr.decode()[-500:]}")
            elif (target.startswith("tq4m") and depth == 800 and
                  b"1: expression too complicated\n" not in r.stderr):
                failures.append(f"{what}: no \"expression too complicated\"")
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
