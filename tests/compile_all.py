#!/usr/bin/env python3
"""Compiles every C program under tests/ for one target, looking for crashes.

For the back ends whose output no assembler here can take (m1, xr16, the
RCA 1802 records) this is the check that they cope with everything the test
programs hold.  A program may be rejected with diagnostics (many are meant
to be, and a 16-bit int or a target without floating point makes others
fail), but the compiler must never end with a failed assertion, an internal
"compiler error", a corrupt-node report, a signal, a sanitizer report or a
time-out.

Programs under tests/run/ are preprocessed by "gcc -E" first (they may use
macros); every other file is fed as it stands, on standard input, with no
options beyond the target and the extra options given.  Inputs above 128 KiB
are stress cases of the front end's limits and are skipped.

  compile_all.py ANSIC TESTS-DIR TARGET [OPTION ...]
"""
import concurrent.futures
import os
import subprocess
import sys

BAD = (b"Assertion", b"compiler error", b"is corrupt", b"runtime error", b"AddressSanitizer",
       b"LeakSanitizer")


def check(ansic, tests, target, options, path):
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
        r = subprocess.run(["ansic", f"-target={target}"] + options, executable=ansic,
                           input=text, capture_output=True, timeout=60)
    except subprocess.TimeoutExpired:
        return f"{rel}: timed out"
    if r.returncode < 0 or r.returncode > 1 or any(b in r.stderr for b in BAD):
        return (f"{rel}: exit status {r.returncode}\n"
                f"{r.stderr.decode(errors='replace')[-2000:]}")
    return ""


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    ansic, tests, target = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3]
    options = sys.argv[4:]
    paths = []
    for folder, dirs, files in os.walk(tests):
        dirs.sort()
        paths += [os.path.join(folder, f) for f in sorted(files) if f.endswith(".c")]
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        results = list(pool.map(lambda p: check(ansic, tests, target, options, p), paths))
    failed = [r for r in results if r]
    compiled = sum(1 for r in results if r is not None)
    for r in failed:
        print(r)
    print(f"{compiled - len(failed)} passed, {len(failed)} failed, "
          f"{len(results) - compiled} skipped")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
