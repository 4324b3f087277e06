#!/usr/bin/env python3
"""Runs the matcher generator on one grammar and compares what it did.

A case is tests/mkmatcher/<name>.grammar with optional companions:
  <name>.err     the exact expected standard error (default: empty)
  <name>.status  the expected exit status (default: 1 when <name>.err
                 exists, else 0)
The generator runs in the case's folder on the bare file name, so messages
name files as the grammar names them.  A run that fails must leave no
output behind; one that succeeds must write the matcher and its header.
"""
import os
import subprocess
import sys
import tempfile


def main():
    mkmatcher, case = sys.argv[1], sys.argv[2]
    folder, name = os.path.split(case)
    base = case[: -len(".grammar")]
    expected_err = b""
    if os.path.exists(base + ".err"):
        with open(base + ".err", "rb") as f:
            expected_err = f.read()
    status = 1 if os.path.exists(base + ".err") else 0
    if os.path.exists(base + ".status"):
        with open(base + ".status") as f:
            status = int(f.read().strip())
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "case_matcher.cpp")
        run = subprocess.run([mkmatcher, name, out], cwd=folder or ".",
                             capture_output=True, timeout=60)
        made = [os.path.exists(out), os.path.exists(out[:-4] + ".h")]
    ok = True
    if run.returncode != status:
        print("FAIL: exit status %d, expected %d" % (run.returncode, status))
        ok = False
    if run.stderr != expected_err:
        print("FAIL: standard error differs\n--- expected\n%s--- actual\n%s"
              % (expected_err.decode(errors="replace"), run.stderr.decode(errors="replace")))
        ok = False
    if run.stdout:
        print("FAIL: unexpected standard output\n" + run.stdout.decode(errors="replace"))
        ok = False
    if status != 0 and any(made):
        print("FAIL: a failed run left output behind")
        ok = False
    if status == 0 and not all(made):
        print("FAIL: the matcher or its header is missing")
        ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
