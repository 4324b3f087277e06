#!/usr/bin/env python3
"""Compiles every C program under tests/ for x86/linux and for x86/win32.

The two records share the front end, the register model and most of the
code generator, so a program that compiles for x86/linux must compile for
x86/win32 too: with the same exit status and the same diagnostics, and
never with a failed assertion, a compiler error or a signal.  Programs that
the front end rejects are compared as well, since the win32 back end still
sees their data and functions.

Programs under tests/run/ are preprocessed by "gcc -m32 -E" first (they may
use macros); every other file is fed as it stands, on standard input, with
no options beyond the target.  Inputs above 128 KiB are stress cases of the
front end's limits, slow to parse and of no interest to a back end; they
are skipped.

Every program is also compiled for both with the flag options that neither
record takes ("-wants_dag=1 -wants_callb=1"), which must be refused with a
diagnostic, never followed by a crash.

  compile_win32.py ANSIC TESTS-DIR
"""
import concurrent.futures
import os
import subprocess
import sys


def compile(ansic, target, text, options=()):
    try:
        r = subprocess.run(["ansic", f"-target={target}", *options], executable=ansic,
                           input=text, capture_output=True, timeout=60)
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
    linux = compile(ansic, "x86/linux", text)
    win32 = compile(ansic, "x86/win32", text)
    if crashed(linux):
        return (f"{rel}: x86/linux exits {linux[0]}\n"
                f"--- x86/linux stderr:\n{linux[1].decode(errors='replace')}")
    if win32[0] != linux[0] or win32[1] != linux[1]:
        return (f"{rel}: x86/linux exits {linux[0]}, x86/win32 exits {win32[0]}\n"
                f"--- x86/linux stderr:\n{linux[1].decode(errors='replace')}"
                f"--- x86/win32 stderr:\n{win32[1].decode(errors='replace')}")
    for target in ("x86/linux", "x86/win32"):
        r = compile(ansic, target, text, ("-wants_dag=1", "-wants_callb=1"))
        if crashed(r) or r[0] != 1:
            return (f"{rel}: {target} -wants_dag=1 -wants_callb=1 exits {r[0]}\n"
                    f"--- stderr:\n{r[1].decode(errors='replace')}")
    return ""


def crashed(result):
    status, err = result
    return (status is None or status < 0 or status > 1 or b"Assertion" in err
            or b"compiler error" in err or b"runtime error" in err or b"Sanitizer" in err)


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
    compared = sum(1 for r in results if r is not None)
    for r in failed:
        print(r)
    print(f"{compared - len(failed)} passed, {len(failed)} failed, "
          f"{len(results) - compared} skipped")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
