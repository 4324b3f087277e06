#!/usr/bin/env python3
"""Runs one end-to-end case of the compiler and compares what it did.

A case is tests/e2e/<area>/<name>.c with optional companions beside it:
  <name>.args    the command-line arguments, one line, split like a shell
                 would (default: -target=null); {case} stands for the path
                 of the .c file, {dir} for its folder, {tmp} for a fresh
                 temporary folder
  <name>.out     the exact expected standard output (default: empty)
  <name>.err     the exact expected standard error (default: empty)
  <name>.status  the expected exit status (default: 0)
  <name>.mask    regular expressions, one per line; every match in the
                 actual and the expected output and error is replaced by
                 "<masked>" before they are compared
The .c file is the compiler's standard input, and argv[0] is "ansic".
"""
import os
import re
import shlex
import subprocess
import sys
import tempfile


def read(path, default=b""):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return default


def main():
    ansic, case = sys.argv[1], sys.argv[2]
    base = case[:-2]
    folder = os.path.dirname(case)
    with tempfile.TemporaryDirectory() as tmp:
        line = read(base + ".args", b"-target=null").decode().strip()
        line = line.replace("{case}", case).replace("{dir}", folder).replace("{tmp}", tmp)
        args = shlex.split(line)
        with open(case, "rb") as stdin:
            try:
                run = subprocess.run(["ansic"] + args, executable=ansic, stdin=stdin,
                                     capture_output=True, timeout=60, cwd=tmp)
            except subprocess.TimeoutExpired:
                print("FAIL: timed out")
                return 1
    expected_out = read(base + ".out")
    expected_err = read(base + ".err")
    expected_status = int(read(base + ".status", b"0").decode().strip() or "0")
    out, err = run.stdout, run.stderr
    masks = [m for m in read(base + ".mask").decode().splitlines() if m]
    for m in masks:
        pattern = re.compile(m.encode())
        out, err = pattern.sub(b"<masked>", out), pattern.sub(b"<masked>", err)
        expected_out = pattern.sub(b"<masked>", expected_out)
        expected_err = pattern.sub(b"<masked>", expected_err)
    ok = True
    if run.returncode != expected_status:
        print(f"FAIL: exit status {run.returncode}, expected {expected_status}")
        ok = False
    for what, got, want in (("stdout", out, expected_out), ("stderr", err, expected_err)):
        if got != want:
            print(f"FAIL: {what} differs")
            print(f"--- expected {what}:")
            sys.stdout.write(want.decode(errors="replace"))
            print(f"--- actual {what}:")
            sys.stdout.write(got.decode(errors="replace"))
            ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
