#!/usr/bin/env python3
"""Compiles one C program for x86/linux, links it and runs it.

A case is tests/run/<area>/<name>.c with optional companions beside it:
  <name>.args    the compiler's arguments, one line, split like a shell
                 would (default: -target=x86/linux)
  <name>.link    further arguments for the link, one line (say, -pg)
  <name>.in      the program's standard input (default: empty)
  <name>.out     the exact expected standard output of the program
  <name>.status  the program's expected exit status (default 0)
The .c file is preprocessed by "gcc -m32 -E" (so a program may use macros
of its own, but includes no system headers) and the result is the
compiler's standard input, with argv[0] "ansic"; the compiler must succeed
and write nothing to standard error.  Its output is
assembled and linked with "gcc -m32 -no-pie" (the link must not give the
program an executable stack) and the program runs in a
fresh temporary folder.
"""
import os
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


def show(what, data):
    print(f"--- {what}:")
    sys.stdout.write(data.decode(errors="replace"))
    if data and not data.endswith(b"\n"):
        print()


def main():
    ansic, case = sys.argv[1], sys.argv[2]
    base = case[:-2]
    args = shlex.split(read(base + ".args", b"-target=x86/linux").decode().strip())
    link = shlex.split(read(base + ".link").decode().strip())
    with tempfile.TemporaryDirectory() as tmp:
        asm = os.path.join(tmp, "prog.s")
        exe = os.path.join(tmp, "prog")
        cpp = subprocess.run(["gcc", "-m32", "-E", "-x", "c", case], capture_output=True)
        if cpp.returncode != 0:
            print("FAIL: the program does not preprocess")
            show("gcc stderr", cpp.stderr)
            return 1
        try:
            cc = subprocess.run(["ansic"] + args, executable=ansic, input=cpp.stdout,
                                capture_output=True, timeout=60, cwd=tmp)
        except subprocess.TimeoutExpired:
            print("FAIL: the compiler timed out")
            return 1
        if cc.returncode != 0 or cc.stderr:
            print(f"FAIL: the compiler exited with {cc.returncode}")
            show("compiler stderr", cc.stderr)
            return 1
        with open(asm, "wb") as f:
            f.write(cc.stdout)
        ld = subprocess.run(["gcc", "-m32", "-no-pie", asm, "-o", exe] + link,
                            capture_output=True, cwd=tmp)
        if ld.returncode != 0:
            print("FAIL: the output does not assemble and link with gcc -m32 -no-pie")
            show("gcc stderr", ld.stderr)
            return 1
        if b"executable stack" in ld.stderr:
            print("FAIL: the linked program gets an executable stack")
            show("gcc stderr", ld.stderr)
            return 1
        try:
            run = subprocess.run([exe], input=read(base + ".in"), capture_output=True,
                                 timeout=20, cwd=tmp)
        except subprocess.TimeoutExpired:
            print("FAIL: the program timed out")
            return 1
    ok = True
    status = int(read(base + ".status", b"0").decode().strip() or "0")
    if run.returncode != status:
        print(f"FAIL: the program exited with {run.returncode}, expected {status}")
        ok = False
    want = read(base + ".out")
    if run.stdout != want:
        print("FAIL: the program's output differs")
        show("expected output", want)
        show("actual output", run.stdout)
        ok = False
    if not ok and run.stderr:
        show("program stderr", run.stderr)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
