#!/usr/bin/env python3
"""Compile cost of ansic against tcc and gcc, in instructions and memory.

Every compiler runs under `valgrind --tool=callgrind`, whose instruction
counts repeat to the instruction from run to run, and once more under
`/usr/bin/time -v` for its peak resident set.  The compilers are

  ansic -target=null        the front end alone
  ansic -target=x86/linux   front end, code generator, assembly text
  i386-tcc -c               tcc writes machine code, no text (`tcc -m32'
                            re-executes this program, which callgrind does
                            not follow)
  gcc -m32 -O0 -S           the driver and cc1, both counted

and the inputs are

  generated  the 100,000-line C89 unit of bench/generate.py
  zlib       zlib from Debian's gcc-12-source tarball, one unit per source
             file, preprocessed as the torture tests are (with errno.h left
             out, since the 32-bit asm/errno.h is not installed); the
             figures are sums over the units, the memory the largest
  nesting    a function of N nested blocks, each declaring a variable that
             the next one reads, for ansic -target=x86/linux and tcc; cost
             that grows linearly with N shows as 2x and 4x

Usage: bench/callgrind.py [--ansic PATH] [--work DIR] [--lines N] [--no-gcc]

The zlib sources are extracted once into the work folder and reused.
"""
import argparse
import glob
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "torture"))
sys.path.insert(0, os.path.join(ROOT, "tests"))
import harness  # noqa: E402
import run_torture  # noqa: E402

ZLIB = ["adler32", "compress", "crc32", "deflate", "gzclose", "gzlib", "gzread",
        "gzwrite", "infback", "inffast", "inflate", "inftrees", "trees", "uncompr", "zutil"]
ZLIB_DIR = "gcc-12.2.0/zlib"


def compilers(ansic, with_gcc):
    """(name, command for input and output files) for each compiler."""
    cs = [
        ("ansic -target=null", lambda i, o: [ansic, "-target=null", i, o]),
        ("ansic -target=x86/linux", lambda i, o: [ansic, "-target=x86/linux", i, o]),
        ("i386-tcc -c", lambda i, o: ["i386-tcc", "-c", i, "-o", o]),
    ]
    if with_gcc:
        cs.append(("gcc -m32 -O0 -S", lambda i, o: ["gcc", "-m32", "-O0", "-S", "-w", i, "-o", o]))
    return cs


def instructions(cmd, tmp):
    """The instructions that cmd and its children execute."""
    for f in glob.glob(os.path.join(tmp, "cg.*")):
        os.unlink(f)
    subprocess.run(["valgrind", "--tool=callgrind", "--trace-children=yes",
                    "--callgrind-out-file=" + os.path.join(tmp, "cg.%p"), *cmd],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    total = 0
    for f in glob.glob(os.path.join(tmp, "cg.*")):
        with open(f) as cg:
            for line in cg:
                if line.startswith("summary:") or line.startswith("totals:"):
                    total += int(line.split()[1])
                    break
    return total


def peak_rss(cmd):
    """The largest resident set of cmd, in kilobytes."""
    run = subprocess.run(["/usr/bin/time", "-v", *cmd], check=True,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", run.stderr).group(1))


def measure(cmd_for, units, tmp):
    """Summed instructions and the largest peak RSS over the units."""
    out = os.path.join(tmp, "out")
    ir = sum(instructions(cmd_for(u, out), tmp) for u in units)
    rss = max(peak_rss(cmd_for(u, out)) for u in units)
    return ir, rss


def zlib_units(work):
    src = os.path.join(work, ZLIB_DIR)
    if not os.path.isdir(src):
        subprocess.run(["tar", "-xJf", run_torture.TARBALL, "-C", work, "--wildcards",
                        ZLIB_DIR + "/*"], check=True)
    units = []
    for name in ZLIB:
        pp = subprocess.run(["gcc", "-m32", "-E", "-std=c89", "-U__GNUC__", "-fshort-wchar",
                             "-DNO_ERRNO_H", "-DNO_STRERROR",
                             *harness.include_path(harness.TARGETS["x86/linux"]),
                             os.path.join(src, name + ".c")],
                            check=True, capture_output=True)
        unit = os.path.join(work, "zlib-" + name + ".i")
        with open(unit, "w", encoding="latin-1", newline="") as f:
            f.write(harness.c89_text(pp.stdout.decode("latin-1")))
        units.append(unit)
    return units


def nesting_unit(path, depth):
    with open(path, "w") as f:
        f.write("int f(int a)\n{\n")
        f.write("    int v0 = a;\n")
        for i in range(1, depth + 1):
            f.write(f"    {{ int v{i} = v{i - 1} + {i}; if (v{i} > a) return v{i};\n")
        f.write("    }" * depth + "\n    return 0;\n}\n")


def lines(units):
    return sum(sum(1 for _ in open(u, encoding="latin-1")) for u in units)


def table(title, units, cs, tmp):
    print(f"\n{title} ({lines(units):,} lines in {len(units)} unit{'s' if len(units) > 1 else ''})")
    print(f"| compiler | instructions | x tcc | peak RSS |")
    print(f"|---|---:|---:|---:|")
    rows = [(name,) + measure(cmd, units, tmp) for name, cmd in cs]
    tcc = next(ir for name, ir, _ in rows if name.startswith("i386-tcc"))
    for name, ir, rss in rows:
        print(f"| `{name}` | {ir / 1e6:,.0f} M | {ir / tcc:.2f} | {rss / 1024:.1f} MB |")
    sys.stdout.flush()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--ansic", default=os.path.join(ROOT, "build", "ansic"))
    ap.add_argument("--work", default=os.path.join(ROOT, "build", "bench-work"))
    ap.add_argument("--lines", type=int, default=100000)
    ap.add_argument("--no-gcc", action="store_true", help="leave gcc out (it takes minutes)")
    args = ap.parse_args()
    os.makedirs(args.work, exist_ok=True)
    cs = compilers(os.path.abspath(args.ansic), not args.no_gcc)
    with tempfile.TemporaryDirectory() as tmp:
        generated = os.path.join(args.work, f"generated-{args.lines}.c")
        with open(generated, "w") as f:
            subprocess.run([sys.executable, os.path.join(HERE, "generate.py"), str(args.lines)],
                           check=True, stdout=f)
        table("generated", [generated], cs, tmp)
        table("zlib", zlib_units(args.work), cs, tmp)

        print("\nnesting (instructions; growth against 1,000 blocks)")
        print("| compiler | 1,000 | 2,000 | 4,000 | 2x | 4x |")
        print("|---|---:|---:|---:|---:|---:|")
        units = []
        for depth in (1000, 2000, 4000):
            units.append(os.path.join(args.work, f"nest-{depth}.c"))
            nesting_unit(units[-1], depth)
        for name, cmd in cs[1:3]:
            irs = [instructions(cmd(u, os.path.join(tmp, "out")), tmp) for u in units]
            print(f"| `{name}` | {irs[0] / 1e6:,.1f} M | {irs[1] / 1e6:,.1f} M | "
                  f"{irs[2] / 1e6:,.1f} M | {irs[1] / irs[0]:.1f} | {irs[2] / irs[0]:.1f} |")


if __name__ == "__main__":
    main()
