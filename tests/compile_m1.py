#!/usr/bin/env python3
"""Compiles every C program under tests/ for the Magic-1 target (m1).

No Magic-1 assembler is at hand, so this only checks that the back end
copes with everything the test programs hold: no program may end the
compiler with a failed assertion, an internal "compiler error", a signal,
a time-out or a sanitizer report.  Diagnostics are fine: many programs are
meant to be rejected, and a 16-bit int makes others overflow.

Programs under tests/run/ are preprocessed by "gcc -m32 -E" first (they may
use macros); every other file is fed as it stands, on standard input, with
no options beyond the target.  Inputs above 128 KiB are stress cases of the
front end's limits, slow to parse and of no interest to a back end; they
are skipped.  Each program is compiled once as it stands and once with
"-d", so that the code generator's trace runs over the back end's nodes.

  compile_m1.py ANSIC TESTS-DIR
"""
import concurrent.futures
import os
import subprocess
import sys

FAULTS = (b"Assertion", b"compiler error", b"AddressSanitizer", b"runtime error:",
          b"LeakSanitizer", b"UndefinedBehaviorSanitizer")


def compile(ansic, text, options):
    try:
        r = subprocess.run(["ansic", "-target=m1"] + options, executable=ansic, input=text,
                           capture_output=True, timeout=120)
    except subprocess.TimeoutExpired:
        return None, b"timed out"
    return r.returncode, r.stderr


def check(ansic, tests, path):
    rel = os.path.relpath(path, tests)
    if os.path.getsize(path) > 128 * 1024:
        return None
    if rel.startswith("run" + os.sep):
        cpp = subprocess.run(["gcc", "-m32", "-E", "-x", "c", path], capture_output=True)
        if cpp.returncode != 0:
            return None
        text = cpp.stdout
    else:
        with open(path, "rb") as f:
            text = f.read()
    for options in ([], ["-d"]):
        status, err = compile(ansic, text, options)
        if status is None or status < 0 or status > 1 or any(f in err for f in FAULTS):
            tail = err.decode(errors="replace")[-2000:]
            return f"{rel} {' '.join(options)}: exit status {status}\n{tail}"
    return ""


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    ansic, tests = sys.argv[1], os.path.abspath(sys.argv[2])
    paths = []
    for folder, dirs, files in os.walk(tests):
        dirs.sort()
        paths += [os.path.join(folder, f) for f in sorted(files) if f.endswith(".c")]
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        results = list(pool.map(lambda p: check(ansic, tests, p), paths))
    failed = [r for r in results if r]
    compiled = sum(1 for r in results if r is not None)
    for r in failed:
        print(r)
    print(f"{compiled - len(failed)} passed, {len(failed)} failed, "
          f"{len(results) - compiled} skipped")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
