#!/usr/bin/env python3
"""Checks that a lost output fails the run: a closed standard output, or one
on a full device, gives one message and status 1; with nothing to write
(-target=null) a closed standard output loses nothing.

  check_output_errors.py ANSIC
"""
import os
import subprocess
import sys

SOURCE = b"int x = 1;\n"
LOST = b"ansic: can't write standard output\n"


def run(ansic, target, output):
    """Runs the compiler with its standard output closed (output None) or
    on the named file."""
    if output is None:
        return subprocess.run(["ansic", "-target=" + target], executable=ansic, input=SOURCE,
                              stderr=subprocess.PIPE, timeout=60,
                              preexec_fn=lambda: os.close(1))
    with open(output, "wb") as f:
        return subprocess.run(["ansic", "-target=" + target], executable=ansic, input=SOURCE,
                              stdout=f, stderr=subprocess.PIPE, timeout=60)


def main():
    ansic = sys.argv[1]
    ok = True
    for target, output, status, err in (("x86/linux", None, 1, LOST),
                                        ("x86/linux", "/dev/full", 1, LOST),
                                        ("null", None, 0, b"")):
        r = run(ansic, target, output)
        if r.returncode != status or r.stderr != err:
            print(f"FAIL: {target} with standard output {output or 'closed'}: status "
                  f"{r.returncode}, stderr {r.stderr!r}; expected {status}, {err!r}")
            ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
