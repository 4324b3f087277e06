#!/usr/bin/env python3
"""Front-end throughput: times `ansic -target=null` on a generated C89 unit
and prints lines per second, best of several runs.

Usage: bench/frontend.py [--ansic PATH] [--lines N] [--runs R]
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--ansic", default=os.path.join(here, "..", "build", "ansic"))
    ap.add_argument("--lines", type=int, default=100000)
    ap.add_argument("--runs", type=int, default=5)
    args = ap.parse_args()
    with tempfile.NamedTemporaryFile("w", suffix=".c", delete=False) as f:
        unit = f.name
        f.write(subprocess.run([sys.executable, os.path.join(here, "generate.py"), str(args.lines)],
                               check=True, capture_output=True, text=True).stdout)
    try:
        lines = sum(1 for _ in open(unit))
        best = None
        for _ in range(args.runs):
            start = time.perf_counter()
            run = subprocess.run([args.ansic, "-target=null", unit], capture_output=True)
            elapsed = time.perf_counter() - start
            if run.returncode != 0:
                sys.stderr.write(run.stderr.decode(errors="replace"))
                sys.exit("ansic failed on the generated unit")
            best = elapsed if best is None else min(best, elapsed)
        print(f"{lines} lines in {best:.3f} s: {lines / best:.0f} lines/s")
    finally:
        os.unlink(unit)


if __name__ == "__main__":
    main()
