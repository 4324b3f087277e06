#!/usr/bin/env python3
"""Compiles every C program under tests/ for xr16 and looks for crashes.

No xr16 assembler is at hand, so the output cannot be run; what this checks
is that the back end copes with every program the other tests hold: no
failed assertion, no internal "compiler error", no signal, no sanitizer
report and no time-out.  Diagnostics that a program draws are fine,
among them the error that any use of floating point gets on this target.

Programs under tests/run/ are preprocessed by "gcc -E" first (they may use
macros); every other file is fed as it stands, on standard input, with no
options beyond the target.  Inputs above 128 KiB are stress cases of the
front end's limits, slow to parse and of no interest to a back end; they
are skipped.

  compile_xr16.py ANSIC TESTS-DIR
"""
import concurrent.futures
import os
import subprocess
import sys

FAULTS = (b"Assertion", b"compiler error", b"AddressSanitizer", b"runtime error:",
          b"LeakSanitizer", b"is corrupt")


def check(ansic, tests, path):
    rel = os.path.relpath(path, tests)
    if os.path.getsize(path) > 128 * 1024:
        return None
    if rel.startswith("run" + os.sep):
        cpp = subprocess.run(["gcc", "-E", "-x", "c", path], capture_output=True)
        if cpp.returncode != 0:
            return None
        text = cpp.stdout
    else:
        with open(path, "rb") as f:
            text = f.read()
    try:
        r = subprocess.run(["ansic", "-target=xr16"], executable=ansic, input=text,
                           capture_output=True, timeout=60)
    except subprocess.TimeoutExpired:
        return f"{rel}: timed out"
    if r.returncode < 0 or r.returncode > 1 or any(f in r.stderr for f in FAULTS):
        return (f"{rel}: exit status {r.returncode}\n"
                f"{r.stderr.decode(errors='replace')[-2000:]}")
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
