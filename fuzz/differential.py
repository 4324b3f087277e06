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
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
INCLUDE = os.path.join(HERE, "include")
sys.path.insert(0, os.path.join(HERE, "..", "tests"))
import harness  # noqa: E402

CSMITH_OPTIONS = ["--no-longlong", "--no-math64", "--no-packed-struct",
                  "--no-addr-taken-of-locals", "--no-consts", "--max-funcs", "4",
                  "--max-expr-complexity", "4", "--max-block-depth", "3"]

# The targets tried, by their rows in the tests' harness (tests/harness.py),
# which knows how to assemble, link and run each one's output.
TARGET_KEYS = ["x86/linux", "x86/win32", "mips/irix", "alpha/osf", "sparc/solaris",
               "sparc/sun"]

RUN_SECONDS = 5

# How ansic_output describes a program that did not get as far as running.
BUILD_FAILED = re.compile(rb"ansic (failed|timed out)|(rewrite|assemble|fix|link) failed: ")


def run(cmd, timeout=60, **kw):
    try:
        return subprocess.run(cmd, capture_output=True, timeout=timeout, **kw)
    except subprocess.TimeoutExpired:
        return None


def usable(t):
    """Whether t's tools are here."""
    return harness.tools_missing(t) is None


def reference(t, src, tmp):
    """gcc's checksum of the program, or None when the program is not kept:
    not strict C89, not ending in time, or differing between -O0 and -O2."""
    outs = []
    for level in ("-O0", "-O2"):
        exe = os.path.join(tmp, "gcc" + level)
        c = run([*t.cc, *t.reference, level, "-std=c89", "-pedantic-errors", "-I", INCLUDE, src,
                 *t.link, "-o", exe])
        if c is None or c.returncode != 0:
            return None
        r = run([*t.runner, exe], timeout=RUN_SECONDS)
        if r is None or r.returncode != 0:
            return None
        outs.append(r.stdout)
    return outs[0] if outs[0] == outs[1] else None


def ansic_output(ansic, t, pre, tmp):
    """What the program prints when ansic builds it, or a description of
    how it failed, as bytes."""
    c = run([ansic, *harness.ansic_args(t), pre])
    if c is None:
        return b"ansic timed out\n"
    if c.returncode != 0:
        return b"ansic failed:\n" + c.stderr
    try:
        runtime = harness.runtime_source(t, tmp)
        exe = harness.build(t, c.stdout, os.path.join(tmp, "ansic"), [runtime] if runtime else [])
        r = harness.run(t, exe, timeout=RUN_SECONDS * 4)
    except harness.Failed as e:
        return f"{e.stage} failed: {e.message}\n".encode() + e.output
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
            p = run([*row.cc, "-E", "-P", "-std=c89", "-I", INCLUDE, src, "-o", pre])
            if p is None or p.returncode != 0:
                continue
            got = ansic_output(ansic, row, pre, tmp)
            ok = got == want
            results[row.key] = ok
            if not ok:
                keep = os.path.join(work, "mismatch", f"{seed}-{row.slug}")
                os.makedirs(keep, exist_ok=True)
                shutil.copy(src, keep)
                shutil.copy(pre, keep)
                with open(os.path.join(keep, "gcc.out"), "wb") as f:
                    f.write(want)
                with open(os.path.join(keep, "ansic.out"), "wb") as f:
                    f.write(got)
        return seed, kept, results


def interesting(ansic, t, pre):
    """cvise's test: gcc takes the preprocessed program as strict C89, it
    runs without undefined behaviour under gcc's sanitizers (natively), and
    ansic's build for t prints something else than gcc's -O0 build."""
    with tempfile.TemporaryDirectory() as tmp:
        san = os.path.join(tmp, "san")
        c = run(["gcc", "-m32", "-std=c89", "-pedantic-errors", "-Werror=uninitialized",
                 "-Werror=return-type", "-Werror=implicit-function-declaration", "-O1",
                 "-fsanitize=undefined,address",
                 "-fno-sanitize-recover=all", pre, "-o", san])
        if c is None or c.returncode != 0:
            return False
        r = run([san], timeout=RUN_SECONDS)
        if r is None or r.returncode != 0:
            return False
        want = reference(t, pre, tmp)
        if want is None:
            return False
        got = ansic_output(ansic, t, pre, tmp)
        # A cut that no longer builds (a call left to an undefined function,
        # say) differs for a reason of its own: only a program that ansic
        # compiles and that links and runs is kept.
        return got != want and not BUILD_FAILED.match(got)


def reduce(ansic, t, folder):
    """Cuts a mismatch down with cvise, keeping the result as reduced.i."""
    if shutil.which("cvise") is None:
        return False
    with tempfile.TemporaryDirectory() as tmp:
        shutil.copy(os.path.join(folder, "prog.i"), tmp)
        script = os.path.join(tmp, "interesting.sh")
        with open(script, "w") as f:
            f.write(f"#!/bin/sh\nexec {sys.executable} {os.path.abspath(__file__)} "
                    f"--ansic {ansic} --interesting {t.key} prog.i\n")
        os.chmod(script, 0o755)
        if subprocess.run([script], cwd=tmp).returncode != 0:
            return False
        subprocess.run(["cvise", "--n", "2", "--timeout", "120", script, "prog.i"], cwd=tmp,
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
    ap.add_argument("--interesting", metavar="TARGET", help=argparse.SUPPRESS)
    ap.add_argument("program", nargs="?", help=argparse.SUPPRESS)
    args = ap.parse_args()
    ansic = os.path.abspath(args.ansic)
    if args.interesting:
        return 0 if interesting(ansic, harness.TARGETS[args.interesting], args.program) else 1
    os.makedirs(args.work, exist_ok=True)
    rows = [harness.TARGETS[k] for k in TARGET_KEYS
            if (not args.target or k in args.target) and usable(harness.TARGETS[k])]
    if not rows:
        print("no runnable target")
        return 1
    print("targets:", ", ".join(r.key for r in rows), flush=True)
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
            if generated % 50 == 0:
                tally = ", ".join(f"{r.key} {counts[r.key, True] + counts[r.key, False]}"
                                  f"/{counts[r.key, False]}" for r in rows)
                print(f"{generated} generated, {kept} kept; compared/mismatches: {tally}",
                      flush=True)
    print(f"seeds {args.start}-{args.start + args.count - 1}: {generated} generated, "
          f"{kept} kept")
    for r in rows:
        n = r.key
        print(f"{n}: {counts[n, True] + counts[n, False]} compared, {counts[n, False]} "
              f"mismatches{': ' + ' '.join(map(str, bad[n])) if bad[n] else ''}")
    if args.reduce:
        for r in rows:
            for seed in bad[r.key]:
                folder = os.path.join(args.work, "mismatch", f"{seed}-{r.slug}")
                reduce(ansic, r, folder)
    return 1 if any(bad.values()) else 0


if __name__ == "__main__":
    sys.exit(main())
