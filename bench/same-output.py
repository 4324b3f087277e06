#!/usr/bin/env python3
"""Checks that a change to ansic leaves its output byte for byte as it was.

Compiles the benchmark units (the generated unit, the zlib units and the
nesting units that bench/callgrind.py leaves in its work folder) for every
target of src/bind.cpp, and x86/linux also with -g, and records a digest of
each output file (with the date that some back ends write masked), standard
error (with the path of ansic masked) and exit status.

  bench/same-output.py --save REF    records the digests of this build
  bench/same-output.py --check REF   compares this build against them

Usage: bench/same-output.py [--ansic PATH] [--work DIR] (--save | --check) FILE
"""
import argparse
import concurrent.futures
import glob
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
# Some back ends write the time of the compilation into their first line.
DATE = re.compile(rb"\w{3} \w{3} [ \d]\d \d\d:\d\d:\d\d \d{4}")


def targets():
    with open(os.path.join(ROOT, "src", "bind.cpp")) as f:
        return re.findall(r'\{"([^"]+)", &', f.read())


def digest(ansic, unit, options, tmp):
    out = os.path.join(tmp, hashlib.sha1((unit + " ".join(options)).encode()).hexdigest())
    run = subprocess.run([ansic, *options, unit, out], capture_output=True)
    h = hashlib.sha256()
    if os.path.exists(out):
        with open(out, "rb") as f:
            h.update(DATE.sub(b"DATE", f.read()))
        os.unlink(out)
    stderr = run.stderr.replace(ansic.encode(), b"ansic")
    h.update(b"\0stderr\0" + stderr + b"\0status\0" + str(run.returncode).encode())
    return h.hexdigest()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--ansic", default=os.path.join(ROOT, "build", "ansic"))
    ap.add_argument("--work", default=os.path.join(ROOT, "build", "bench-work"))
    mode = ap.add_mutually_exclusive_group(required=True)
    mode.add_argument("--save")
    mode.add_argument("--check")
    args = ap.parse_args()
    units = sorted(glob.glob(os.path.join(args.work, "*.c")) + glob.glob(os.path.join(args.work, "*.i")))
    if not units:
        sys.exit(f"no units in {args.work}: run bench/callgrind.py first")
    runs = [(u, [f"-target={t}"]) for u in units for t in targets()]
    runs += [(u, ["-target=x86/linux", "-g"]) for u in units]
    with tempfile.TemporaryDirectory() as tmp, concurrent.futures.ThreadPoolExecutor(6) as pool:
        results = list(pool.map(lambda r: digest(args.ansic, r[0], r[1], tmp), runs))
    found = {os.path.basename(u) + " " + " ".join(o): d for (u, o), d in zip(runs, results)}
    if args.save:
        with open(args.save, "w") as f:
            json.dump(found, f, indent=1, sort_keys=True)
        print(f"{len(found)} outputs recorded")
        return
    with open(args.check) as f:
        expected = json.load(f)
    differ = sorted(k for k in expected if found.get(k) != expected[k])
    for k in differ:
        print("differs:", k)
    print(f"{len(expected) - len(differ)} of {len(expected)} outputs unchanged")
    sys.exit(1 if differ else 0)


if __name__ == "__main__":
    main()
