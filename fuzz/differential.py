#!/usr/bin/env python3
"""Differential test of ansic against gcc on random programs from csmith.

For each seed, csmith (Debian's csmith) writes a strict C89 program that
uses the run time of fuzz/include/csmith.h.  A program is kept when gcc
accepts it as strict C89 (-std=c89 -pedantic-errors), and when, built by
gcc at -O0 and at -O2, it ends within the time limit and prints the same
checksum both times.  Each kept program is then compiled by ansic for every
runnable target of the table below, assembled, linked and run (under qemu
for the foreign targets), and its checksum compared with gcc's.

A mismatch is kept under WORK/mismatch/SEED-TARGET/ with the program, the
two outputs and, with --reduce, a copy cut down by cvise (Debian's cvise)
that still compiles cleanly with gcc, runs without undefined behaviour
under gcc's sanitizers and still differs.

Not part of CI: run it by hand, e.g.
  fuzz/differential.py --ansic build/ansic --start 10000 --count 5000 --jobs 6

A target row is used only when its tools are installed.
"""
import argparse
import collections
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
INCLUDE = os.path.join(HERE, "include")

CSMITH_OPTIONS = ["--no-longlong", "--no-math64", "--no-packed-struct",
                  "--no-addr-taken-of-locals", "--no-consts", "--max-funcs", "4",
                  "--max-expr-complexity", "4", "--max-block-depth", "3"]

# One row per runnable target: the name given to -target=; gcc, the compiler
# whose -O0 and -O2 builds give the reference checksum (its -E also
# preprocesses the program for ansic); link, the command that assembles and
# links ansic's output (ASM and EXE are replaced); run, the prefix that runs
# a program of that target.
TARGETS = [
    {"name": "x86/linux", "gcc": ["gcc", "-m32"],
     "link": ["gcc", "-m32", "-no-pie", "ASM", "-o", "EXE"], "run": []},
    {"name": "mips/irix", "gcc": ["mips-linux-gnu-gcc-12", "-static"],
     "link": ["mips-linux-gnu-gcc-12", "-static", "ASM", "-o", "EXE"],
     "run": ["qemu-mips", "-L", "/usr/mips-linux-gnu"]},
    {"name": "alpha/osf", "gcc": ["alpha-linux-gnu-gcc-12", "-static"],
     "link": ["alpha-linux-gnu-gcc-12", "-static", "ASM", "-o", "EXE"],
     "run": ["qemu-alpha", "-L", "/usr/alpha-linux-gnu"]},
    {"name": "sparc/solaris", "gcc": ["sparc64-linux-gnu-gcc-12", "-m32", "-static"],
     "link": ["sparc64-linux-gnu-gcc-12", "-m32", "-static", "ASM", "-o", "EXE"],
     "run": ["qemu-sparc32plus"]},
]

RUN_SECONDS = 5


def run(cmd, timeout=60, **kw):
    try:
        return subprocess.run(cmd, capture_output=True, timeout=timeout, **kw)
    except subprocess.TimeoutExpired:
        return None


def usable(ansic, row):
    """Whether the row's tools are here and ansic takes its target."""
    if shutil.which(row["gcc"][0]) is None:
        return False
    if row["run"] and shutil.which(row["run"][0]) is None:
        return False
    r = run([ansic, "-target=" + row["name"]], input=b"")
    return r is not None and r.returncode == 0


def reference(row, src, tmp):
    """gcc's checksum of the program, or None when the program is not kept:
    not strict C89, not ending in time, or differing between -O0 and -O2."""
    gcc = row["gcc"] + ["-std=c89", "-pedantic-errors", "-I", INCLUDE]
    outs = []
    for level in ("-O0", "-O2"):
        exe = os.path.join(tmp, "gcc" + level)
        c = run(gcc + [level, src, "-o", exe])
        if c is None or c.returncode != 0:
            return None
        r = run(row["run"] + [exe], timeout=RUN_SECONDS)
        if r is None or r.returncode != 0:
            return None
        outs.append(r.stdout)
    return outs[0] if outs[0] == outs[1] else None


def ansic_output(ansic, row, pre, tmp, options=()):
    """What the program prints when ansic builds it, or a description of
    how it failed, as bytes."""
    asm = os.path.join(tmp, "ansic.s")
    exe = os.path.join(tmp, "ansic.exe")
    c = run([ansic, "-target=" + row["name"]] + list(options) + [pre, asm])
    if c is None:
        return b"ansic timed out\n"
    if c.returncode != 0:
        return b"ansic failed:\n" + c.stderr
    link = [asm if w == "ASM" else exe if w == "EXE" else w for w in row["link"]]
    ld = run(link)
    if ld is None or ld.returncode != 0:
        return b"link failed:\n" + (ld.stderr if ld else b"timed out\n")
    r = run(row["run"] + [exe], timeout=RUN_SECONDS * 4)
    if r is None:
        return b"the program timed out\n"
    if r.returncode != 0:
        return b"the program exited with %d\n" % r.returncode + r.stdout
    return r.stdout


def check(ansic, rows, work, seed):
    """Returns (seed, kept, {target: ok}) and keeps each mismatch."""
    with tempfile.TemporaryDirectory(dir=work) as tmp:
        src = os.path.join(tmp, "prog.c")
        g = run(["csmith", "--seed", str(seed)] + CSMITH_OPTIONS + ["-o", src], cwd=tmp)
        if g is None or g.returncode != 0:
            return seed, False, {}
        results = {}
        kept = False
        for row in rows:
            want = reference(row, src, tmp)
            if want is None:
                continue
            kept = True
            pre = os.path.join(tmp, "prog.i")
            p = run(row["gcc"] + ["-E", "-P", "-std=c89", "-I", INCLUDE, src, "-o", pre])
            if p is None or p.returncode != 0:
                continue
            got = ansic_output(ansic, row, pre, tmp)
            ok = got == want
            results[row["name"]] = ok
            if not ok:
                keep = os.path.join(work, "mismatch", f"{seed}-{row['name'].replace('/', '-')}")
                os.makedirs(keep, exist_ok=True)
                shutil.copy(src, keep)
                shutil.copy(pre, keep)
                with open(os.path.join(keep, "gcc.out"), "wb") as f:
                    f.write(want)
                with open(os.path.join(keep, "ansic.out"), "wb") as f:
                    f.write(got)
        return seed, kept, results


INTERESTING = """#!/bin/sh
# Interesting when gcc takes the program as strict C89, it runs without
# undefined behaviour under gcc's sanitizers, and ansic's build prints
# something else than gcc's.
f=prog.i
{gcc} -std=c89 -pedantic-errors -Werror=uninitialized -Werror=return-type -O1 \\
    -fsanitize=undefined,address -fno-sanitize-recover=all $f -o ref 2>/dev/null || exit 1
timeout {t} ./ref > ref.out 2>/dev/null || exit 1
{ansic} -target={target} $f a.s 2>/dev/null || exit 1
{link} >/dev/null 2>&1 || exit 1
timeout {t2} {runner} ./a.exe > a.out 2>/dev/null
cmp -s ref.out a.out && exit 1
exit 0
"""


def reduce(ansic, row, folder):
    """Cuts a mismatch down with cvise, keeping the result as reduced.i."""
    if shutil.which("cvise") is None:
        return False
    with tempfile.TemporaryDirectory() as tmp:
        shutil.copy(os.path.join(folder, "prog.i"), tmp)
        link = " ".join("a.s" if w == "ASM" else "a.exe" if w == "EXE" else w
                        for w in row["link"])
        gcc = " ".join(row["gcc"])
        if row["run"]:
            gcc = "gcc -m32"  # the sanitizers run natively
        script = os.path.join(tmp, "interesting.sh")
        with open(script, "w") as f:
            f.write(INTERESTING.format(gcc=gcc, ansic=os.path.abspath(ansic), target=row["name"],
                                       link=link, runner=" ".join(row["run"]), t=RUN_SECONDS,
                                       t2=RUN_SECONDS * 4))
        os.chmod(script, 0o755)
        if subprocess.run([script], cwd=tmp).returncode != 0:
            return False
        subprocess.run(["cvise", "--n", "2", "--timeout", "60", script, "prog.i"], cwd=tmp,
                       capture_output=True)
        shutil.copy(os.path.join(tmp, "prog.i"), os.path.join(folder, "reduced.i"))
    return True


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--ansic", default=os.path.join(HERE, "..", "build", "ansic"))
    ap.add_argument("--start", type=int, default=1)
    ap.add_argument("--count", type=int, default=100)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--work", default=os.path.join(HERE, "..", "build-fuzz", "differential"))
    ap.add_argument("--target", action="append", help="only these targets (repeatable)")
    ap.add_argument("--reduce", action="store_true", help="reduce each mismatch with cvise")
    args = ap.parse_args()
    ansic = os.path.abspath(args.ansic)
    os.makedirs(args.work, exist_ok=True)
    rows = [r for r in TARGETS if (not args.target or r["name"] in args.target)
            and usable(ansic, r)]
    if not rows:
        print("no runnable target")
        return 1
    print("targets:", ", ".join(r["name"] for r in rows), flush=True)
    generated = kept = 0
    counts = collections.Counter()
    bad = collections.defaultdict(list)
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        seeds = range(args.start, args.start + args.count)
        for seed, k, results in pool.map(lambda s: check(ansic, rows, args.work, s), seeds):
            generated += 1
            kept += k
            for name, ok in results.items():
                counts[name, ok] += 1
                if not ok:
                    bad[name].append(seed)
                    print(f"mismatch: seed {seed} on {name}", flush=True)
            if generated % 250 == 0:
                print(f"{generated} generated, {kept} kept", flush=True)
    print(f"seeds {args.start}-{args.start + args.count - 1}: {generated} generated, "
          f"{kept} kept")
    for r in rows:
        n = r["name"]
        print(f"{n}: {counts[n, True] + counts[n, False]} compared, {counts[n, False]} "
              f"mismatches{': ' + ' '.join(map(str, bad[n])) if bad[n] else ''}")
    if args.reduce:
        for r in rows:
            for seed in bad[r["name"]]:
                folder = os.path.join(args.work, "mismatch", f"{seed}-{r['name'].replace('/', '-')}")
                reduce(ansic, r, folder)
    return 1 if any(bad.values()) else 0


if __name__ == "__main__":
    sys.exit(main())
