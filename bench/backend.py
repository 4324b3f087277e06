#!/usr/bin/env python3
"""Back-end benchmarks for x86/linux, all in one run so the ratios compare
like with like:

1. compile throughput on the generated C89 unit: `ansic -target=x86/linux`
   against `gcc -m32 -O0 -S` and, when installed, `tcc -c` (tcc writes no
   assembly, so it compiles to an object file), best of several runs;
2. run time of bench/cpu.c built by ansic (assembled and linked by
   `gcc -m32`) against the same program built by `gcc -m32 -O0` and `-O1`.

Usage: bench/backend.py [--ansic PATH] [--lines N] [--runs R]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))


def best(cmd, runs, **kw):
    t = None
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(cmd, check=True, **kw)
        elapsed = time.perf_counter() - start
        t = elapsed if t is None else min(t, elapsed)
    return t


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--ansic", default=os.path.join(here, "..", "build", "ansic"))
    ap.add_argument("--lines", type=int, default=100000)
    ap.add_argument("--runs", type=int, default=3)
    args = ap.parse_args()
    tmp = tempfile.mkdtemp()
    try:
        unit = os.path.join(tmp, "unit.c")
        with open(unit, "w") as f:
            f.write(subprocess.run([sys.executable, os.path.join(here, "generate.py"), str(args.lines)],
                                   check=True, capture_output=True, text=True).stdout)
        lines = sum(1 for _ in open(unit))
        out = os.path.join(tmp, "out.s")
        print(f"compile {lines} lines:")
        t_ansic = best([args.ansic, "-target=x86/linux", unit, out], args.runs)
        print(f"  ansic -target=x86/linux  {t_ansic:7.3f} s  {lines / t_ansic:9.0f} lines/s")
        t_gcc = best(["gcc", "-m32", "-O0", "-w", "-S", unit, "-o", out], args.runs)
        print(f"  gcc -O0 -S               {t_gcc:7.3f} s  {lines / t_gcc:9.0f} lines/s  ({t_gcc / t_ansic:.1f}x ansic's time)")
        if shutil.which("tcc"):
            t_tcc = best(["tcc", "-c", unit, "-o", os.path.join(tmp, "out.o")], args.runs)
            print(f"  tcc -c                   {t_tcc:7.3f} s  {lines / t_tcc:9.0f} lines/s  ({t_tcc / t_ansic:.1f}x ansic's time)")
        cpu = os.path.join(here, "cpu.c")
        builds = {}
        asm = os.path.join(tmp, "cpu.s")
        subprocess.run([args.ansic, "-target=x86/linux", cpu, asm], check=True)
        builds["ansic"] = os.path.join(tmp, "cpu_ansic")
        subprocess.run(["gcc", "-m32", "-no-pie", asm, "-o", builds["ansic"]], check=True)
        for opt in ("-O0", "-O1"):
            builds["gcc " + opt] = os.path.join(tmp, "cpu_gcc" + opt)
            subprocess.run(["gcc", "-m32", opt, cpu, "-o", builds["gcc " + opt]], check=True)
        print("run bench/cpu.c:")
        base = None
        for name, exe in builds.items():
            t = best([exe], args.runs, capture_output=True)
            base = base or t
            print(f"  {name:8s} {t:7.3f} s  ({t / base:.2f}x ansic's time)")
    finally:
        shutil.rmtree(tmp)


if __name__ == "__main__":
    main()
