#!/usr/bin/env python3
"""Compiles one C program for x86/win32, links it on this machine and runs it.

No MASM assembler is at hand, so the compiler's MASM text is rewritten into
GNU as Intel syntax line by line (tests/foreign/win32.py) and linked with
"gcc -m32 -no-pie" together with stand-ins for the Windows run-time
routines that the output calls.

A case is tests/run/<area>/<name>.c with its companions (see run_exec.py);
cases with a <name>.args or <name>.link are made for another target and
are skipped (exit status 77), and so is every case without a 32-bit gcc.

  run_win32.py ANSIC CASE.c                (run_exec.py --target x86/win32)
  run_win32.py --translate < MASM > GAS     (the rewriting alone)
"""
import sys

import run_exec
from foreign.win32 import RUNTIME, Bad, translate  # noqa: F401  (the rewrite's users)


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "--translate":
        try:
            sys.stdout.write(translate(sys.stdin.read()))
        except Bad as e:
            print(e, file=sys.stderr)
            return 1
        return 0
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    return run_exec.main(sys.argv[1:], default_target="x86/win32")


if __name__ == "__main__":
    sys.exit(main())
