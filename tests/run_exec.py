#!/usr/bin/env python3
"""Compiles one C program for a target, links it and runs it.

  run_exec.py [--target T] [--reference] [--option OPT ...] ANSIC CASE.c ...

T is a row of harness.TARGETS (default x86/linux): x86/linux, x86/win32,
mips/irix, mips/irix-pic0 (the same with -pic=0, linked statically),
alpha/osf, sparc/solaris or sparc/sun.  A case is tests/run/<area>/<name>.c
with optional companions beside it:
  <name>.args    the compiler's arguments, one line, split like a shell
                 would (default: -target=x86/linux); a case with one is
                 made for x86/linux, and the other targets skip it
  <name>.link    further arguments for the link, one line (say, -lm);
                 x86/win32 skips a case with one
  <name>.arch    the architectures the program is written for, on one
                 line (say, x86 for a program with its own i386 va_arg);
                 the other targets skip it
  <name>.in      the program's standard input (default: empty)
  <name>.out     the exact expected standard output of the program
  <name>.status  the program's expected exit status (default 0)
  <name>.<arch>.out, <name>.<arch>.status
                 the same for one architecture (x86, mips, alpha, sparc),
                 only where the program itself depends on byte order, word
                 size or the size of long or of a pointer
For x86 the .c file is preprocessed by "gcc -m32 -E" (so a program may use
macros of its own, but includes no system headers); for a foreign target
by its cross gcc in strict C89 with tests/include/<arch>/ first (see
harness.py).  The result is the compiler's standard input, with argv[0]
"ansic"; the compiler must succeed and write nothing to standard error.
Its output is rewritten where the target needs it, assembled, linked and
run (under qemu for a foreign target) in a fresh temporary folder.

A foreign target's cases that fail for a known reason are listed in
tests/run/known-failures-<T with - for />.txt, `AREA/NAME REASON' a line;
such a case passes with a note while it fails, and fails once it passes,
so that the list stays true.  --reference builds the preprocessed program
with the target's gcc -O0 instead of ansic (no list applies): the check of
the harness and of the expected outputs.

--option adds an ansic option (say, -g) to every case.  With several cases
the exit status is 1 when one fails, else 0 unless every case is skipped.
Exit status 77 (skipped) when the target's tools are missing.
"""
import argparse
import os
import shlex
import sys
import tempfile

import harness
from harness import Failed, read, show

RUN = os.path.join(harness.HERE, "run")


def skip_reason(t, base):
    arches = read(base + ".arch", None)
    if arches is not None and t.arch not in arches.decode().split():
        return f"the program is written for {arches.decode().strip()}"
    if t.key == "x86/linux":
        return None
    if os.path.exists(base + ".args"):
        return "the case is made for another target"
    if t.key == "x86/win32" and os.path.exists(base + ".link"):
        return "the case is made for another target"
    return None


def run_case(ansic, t, case, reference=False, more_options=()):
    """Builds and runs one case; returns the list of its failures (strings),
    after printing what shows them."""
    base = case[:-2]
    if t.key == "x86/linux":
        args = shlex.split(read(base + ".args", b"-target=x86/linux").decode().strip())
    else:
        args = harness.ansic_args(t)
    args += list(more_options)
    more = shlex.split(read(base + ".link").decode().strip())
    with tempfile.TemporaryDirectory() as tmp:
        stem = os.path.join(tmp, "prog")
        try:
            text = harness.preprocess(t, case, strict=t.foreign, reference=reference)
            if reference:
                with open(stem + ".i", "wb") as f:
                    f.write(text)
                exe = harness.build_reference(t, stem + ".i", stem, more)
            else:
                asm = harness.compile_c(ansic, args, tmp, stdin=text)
                with open(stem + ".s", "wb") as f:
                    f.write(asm)
                runtime = harness.runtime_source(t, tmp)
                exe = harness.build(t, asm, stem, [runtime] if runtime else [], more)
            ran = harness.run(t, exe, read(base + ".in"), timeout=60 if t.foreign else 20,
                              cwd=tmp)
        except Failed as e:
            print(f"FAIL: {e}")
            if e.output:
                show(f"{e.stage} messages", e.output)
            return [e.stage]
    failures = []
    status = int((harness.expected(base, t, "status") or b"0").decode().strip() or "0")
    if ran.returncode != status:
        print(f"FAIL: the program exited with {ran.returncode}, expected {status}")
        failures.append("status")
    want = harness.expected(base, t, "out") or b""
    if ran.stdout != want:
        print("FAIL: the program's output differs")
        show("expected output", want)
        show("actual output", ran.stdout)
        failures.append("output")
    if failures and ran.stderr:
        show("program stderr", ran.stderr)
    return failures


def known_failures(t):
    path = os.path.join(RUN, f"known-failures-{t.slug}.txt")
    known, problems = harness.read_known_failures(path)
    for name in known:
        if not os.path.exists(os.path.join(RUN, name + ".c")):
            problems.append(f"{path}: `{name}' is not a case of tests/run")
    return known, problems


def run_one(ansic, t, case, options, known):
    """Runs one case and returns its exit status (0, 1 or 77)."""
    base = case[:-2]
    why = skip_reason(t, base)
    if why:
        print(f"SKIP: {why}")
        return harness.SKIP
    name = os.path.relpath(base, RUN)
    failures = run_case(ansic, t, case, options.reference, options.option)
    if name in known:
        if failures:
            print(f"known failure of {t.key}: {known[name]}")
            return 0
        print(f"FAIL: passes, but is listed as a known failure of {t.key} ({known[name]}); "
              "remove it")
        return 1
    return 1 if failures else 0


def main(argv=None, default_target="x86/linux"):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--target", default=default_target, choices=sorted(harness.TARGETS))
    parser.add_argument("--reference", action="store_true",
                        help="build with the target's gcc -O0 instead of ansic")
    parser.add_argument("--option", action="append", default=[],
                        help="one more ansic option, such as -g (repeatable)")
    parser.add_argument("ansic")
    parser.add_argument("cases", nargs="+", metavar="case")
    options = parser.parse_args(argv)
    t = harness.TARGETS[options.target]
    ansic = os.path.abspath(options.ansic)
    if t.key == "x86/win32" or options.reference:
        with tempfile.TemporaryDirectory() as tmp:
            missing = harness.tools_fail(t, tmp)
    else:
        missing = harness.tools_missing(t) if t.foreign else None
    if missing:
        print(f"SKIP: {missing}")
        return harness.SKIP
    known = {}
    if t.foreign and not options.reference:
        known, problems = known_failures(t)
        if problems:
            print("\n".join(problems))
            return 1
    statuses = []
    for case in options.cases:
        if len(options.cases) > 1:
            print(f"== {os.path.relpath(case[:-2], RUN)}")
        statuses.append(run_one(ansic, t, os.path.abspath(case), options, known))
    if len(statuses) > 1:
        print(f"{statuses.count(0)} passed, {statuses.count(1)} failed, "
              f"{statuses.count(harness.SKIP)} skipped")
    if 1 in statuses:
        return 1
    return harness.SKIP if all(s == harness.SKIP for s in statuses) else 0


if __name__ == "__main__":
    sys.exit(main())
