#!/usr/bin/env python3
"""Checks how the compiler guards its output.

A lost output fails the run: a closed standard output, or one on a full
device, gives one message and status 1; with nothing to write
(-target=null) a closed standard output loses nothing.  An output operand
or an "-errout=" file that is the input file (by another name, through a
link, or as standard input) is refused before anything is opened for
writing, so the source is left as it was.

  check_output.py ANSIC
"""
import os
import subprocess
import sys
import tempfile

SOURCE = b"int x = 1;\n"
LOST = b"ansic: can't write standard output\n"


def run(ansic, args, output, stdin=None, cwd=None):
    """Runs the compiler with its standard output closed (output None) or
    on the named file; the source is its standard input unless given."""
    extra = {"stdin": stdin} if stdin is not None else {"input": SOURCE}
    if output is None:
        return subprocess.run(["ansic"] + args, executable=ansic, stderr=subprocess.PIPE,
                              timeout=60, cwd=cwd, preexec_fn=lambda: os.close(1), **extra)
    with open(output, "wb") as f:
        return subprocess.run(["ansic"] + args, executable=ansic, stdout=f,
                              stderr=subprocess.PIPE, timeout=60, cwd=cwd, **extra)


def main():
    ansic = os.path.abspath(sys.argv[1])
    failures = []

    def expect(what, r, status, err):
        if r.returncode != status or r.stderr != err:
            failures.append(f"{what}: status {r.returncode}, stderr {r.stderr!r}; "
                            f"expected {status}, {err!r}")

    for target, output, status, err in (("x86/linux", None, 1, LOST),
                                        ("x86/linux", "/dev/full", 1, LOST),
                                        ("null", None, 0, b"")):
        expect(f"{target} with standard output {output or 'closed'}",
               run(ansic, ["-target=" + target], output), status, err)

    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "f.c")
        os.symlink("f.c", os.path.join(tmp, "link.c"))
        same = b"ansic: can't write `%s': it is the input file\n"
        for args, stdin, err in (
                (["f.c", "f.c"], None, same % b"f.c"),
                (["f.c", "./f.c"], None, same % b"./f.c"),
                (["link.c", "f.c"], None, same % b"f.c"),
                (["-", "f.c"], "f.c", same % b"f.c"),
                (["-errout=f.c", "f.c", "out.s"], None,
                 b"ansic: can't write errors to `f.c': it is the input file\n")):
            with open(src, "wb") as f:
                f.write(SOURCE)
            with open(src if stdin else os.devnull, "rb") as f:
                r = run(ansic, ["-target=x86/linux"] + args, os.devnull, stdin=f, cwd=tmp)
            expect(" ".join(args), r, 1, err)
            with open(src, "rb") as f:
                if f.read() != SOURCE:
                    failures.append(" ".join(args) + ": the input file was changed")
            if os.path.exists(os.path.join(tmp, "out.s")):
                failures.append(" ".join(args) + ": an output file was made")
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
