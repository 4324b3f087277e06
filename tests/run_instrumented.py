#!/usr/bin/env python3
"""Compiles one C program with profiling or tracing for x86/linux, runs it,
and compiles it again with the counts the run left.

A case is tests/instrumented/<name>.c with companions beside it:
  <name>.args       the compiler's arguments, one line (say,
                    -target=x86/linux -b)
  <name>.out        the exact expected standard output of the program
  <name>.mask       regular expressions, one per line; every match in the
                    actual and expected output is replaced by "<masked>"
                    (addresses that "-t" prints, say)
  <name>.prof       the exact expected "prof.out" that the run leaves
  <name>.again      arguments of a second compilation, in the same folder
                    after the run, so that "-a" reads the counts
  <name>.again.out  the exact expected output of the second compilation
The program is linked with the tests' run time, instrumented/profrt.c,
which counts the calls and points and writes "prof.out" at exit.  The
.c file is the compiler's standard input, argv[0] is "ansic", and each
compilation must succeed without writing to standard error.
"""
import os
import re
import shlex
import sys
import tempfile

import harness
from harness import Failed, show

X86 = harness.TARGETS["x86/linux"]


def read(path, default=None):
    return harness.read(path, default)


def compare(what, got, want, masks=()):
    for m in masks:
        got, want = m.sub(b"<masked>", got), m.sub(b"<masked>", want)
    if got == want:
        return True
    print(f"FAIL: {what} differs")
    show(f"expected {what}", want)
    show(f"actual {what}", got)
    return False


def compile_case(ansic, case, args, tmp):
    with open(case, "rb") as f:
        source = f.read()
    try:
        return harness.compile_c(ansic, args, tmp, stdin=source)
    except Failed as e:
        print(f"FAIL: ansic {' '.join(args)}: {e.message}")
        show("compiler stderr", e.output)
        return None


def main():
    ansic, case = sys.argv[1], sys.argv[2]
    base = case[:-2]
    runtime = os.path.join(os.path.dirname(os.path.abspath(__file__)), "instrumented", "profrt.c")
    args = shlex.split(read(base + ".args", b"-target=x86/linux").decode().strip())
    masks = [re.compile(m.encode()) for m in read(base + ".mask", b"").decode().splitlines() if m]
    ok = True
    with tempfile.TemporaryDirectory() as tmp:
        asm = compile_case(ansic, case, args, tmp)
        if asm is None:
            return 1
        try:
            exe = harness.build(X86, asm, os.path.join(tmp, "prog"), [runtime])
            run = harness.run(X86, exe, timeout=20, cwd=tmp)
        except Failed as e:
            print(f"FAIL: {e}")
            if e.output:
                show(f"{e.stage} messages", e.output)
            return 1
        if run.returncode != 0:
            print(f"FAIL: the program exited with {run.returncode}")
            show("program stderr", run.stderr)
            ok = False
        ok &= compare("program output", run.stdout, read(base + ".out", b""), masks)
        want = read(base + ".prof")
        if want is not None:
            ok &= compare("prof.out", read(os.path.join(tmp, "prof.out"), b""), want)
        again = read(base + ".again")
        if again is not None:
            out = compile_case(ansic, case, shlex.split(again.decode().strip()), tmp)
            if out is None:
                return 1
            ok &= compare("second compilation's output", out, read(base + ".again.out", b""))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
