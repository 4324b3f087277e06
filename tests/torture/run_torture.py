#!/usr/bin/env python3
"""Runs the C89 execution tests of gcc's torture suite through ansic.

The tests are the ones named in torture-c89.txt beside this script, taken
from gcc.c-torture/execute/ in the gcc source tarball that Debian's
gcc-12-source package ships.  They are never committed: the first run
extracts that folder into the work folder and later runs reuse it.

Each test goes through the steps of tests/harness.py for the target
(--target, a row of harness.TARGETS: x86/linux by default, x86/win32,
mips/irix, mips/irix-pic0, alpha/osf, sparc/solaris, sparc/sun), and
passes when its program exits 0:
  preprocess  the target's gcc -E -std=c89 -U__GNUC__ -fshort-wchar, with
              tests/include/<arch>/ (our own stdarg.h) and
              tests/include/common/ (stddef.h) first on the include path,
              then made into strict C89 (see harness.c89_text); wchar_t is
              ansic's wide character type, unsigned short, which no test
              hands to glibc
  compile     ansic -target=T [--option ...] NAME.i NAME.s
  rewrite, assemble, link
              the target's rewrite where its assembler reads the text
              differently (x86/win32's MASM text, say, with stand-ins for
              the Windows run-time routines), then its gcc, with -lm
  run         the program, with a time limit, under qemu for a foreign
              target
A failure that is not in the target's known failures fails the run, and so
does a test listed there that passes, so that the list stays true.  The
list is known-failures.txt for x86/linux and x86/win32 and
known-failures-<T with - for />.txt for the others.

Two checks of the harness itself leave ansic's output unused:
  --compile-only --target=null  passes a test when ansic compiles it with
                                status 0
  --reference                   builds each preprocessed test with the
                                target's gcc -O0 instead of ansic
Both expect every test to pass; known-failures.txt is for the full run.

The run is skipped (exit status 77) when the tarball is missing, when
the target's gcc cannot build a program that runs (gcc-12-multilib, the
cross compilers, qemu-user), or when ansic has no code generator for the
target yet.
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import harness  # noqa: E402
from harness import c89_text, read_known_failures, status_text  # noqa: E402,F401
TARBALL = "/usr/src/gcc-12/gcc-12.2.0-dfsg.tar.xz"
SUITE = "gcc/testsuite/gcc.c-torture/execute"
SKIP = 77


def read_names(path):
    """Reads a list of names, one a line; `#' starts a comment."""
    names = []
    with open(path) as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                names.append(line)
    return names


def tarball_identity(tarball):
    st = os.stat(tarball)
    return f"{os.path.realpath(tarball)} {st.st_size} {int(st.st_mtime)}\n"


def extract(tarball, work):
    """Extracts the C files at the top of the suite's folder into work/src, once.

    A stamp file names the tarball it came from, so a different tarball
    is extracted afresh.
    """
    dest = os.path.join(work, "src")
    stamp = os.path.join(work, "src.stamp")
    identity = tarball_identity(tarball)
    try:
        with open(stamp) as f:
            if f.read() == identity and os.path.isdir(dest):
                return dest, None
    except FileNotFoundError:
        pass
    os.makedirs(work, exist_ok=True)
    tmp = tempfile.mkdtemp(prefix="src.", dir=work)
    depth = len(SUITE.split("/")) + 1
    run = subprocess.run(
        ["tar", "-xJf", tarball, "-C", tmp, "--wildcards", "--no-wildcards-match-slash",
         f"--strip-components={depth}", f"*/{SUITE}/*.c"],
        capture_output=True, text=True)
    if run.returncode != 0:
        shutil.rmtree(tmp, ignore_errors=True)
        return None, f"cannot extract {SUITE} from {tarball}:\n{run.stderr}"
    shutil.rmtree(dest, ignore_errors=True)
    os.rename(tmp, dest)
    with open(stamp, "w") as f:
        f.write(identity)
    return dest, None


def gcc_m32_works(work):
    """Tells whether gcc -m32 -no-pie builds a program that runs."""
    return harness.tools_fail(harness.TARGETS["x86/linux"], work) is None


class Result:
    def __init__(self, name, stage=None, detail=""):
        self.name = name
        self.stage = stage  # None when the test passed
        self.detail = detail


def first_lines(data, count=3):
    """The first few lines of a tool's messages, errors before warnings."""
    text = data.decode(errors="replace") if isinstance(data, bytes) else data
    lines = [l for l in text.splitlines() if l.strip()]
    lines.sort(key=lambda l: "warning:" in l or "NOTE:" in l)
    shown = "\n    ".join(lines[:count])
    if len(lines) > count:
        shown += f"\n    ... ({len(lines) - count} more lines)"
    return shown


def step(args, timeout, **kwargs):
    """Runs one command; returns (completed, None) or (None, why it failed)."""
    try:
        return subprocess.run(args, capture_output=True, timeout=timeout, **kwargs), None
    except subprocess.TimeoutExpired:
        return None, f"timed out after {timeout} s"
    except OSError as e:
        return None, str(e)


def run_test(name, options, src, work):
    t = harness.TARGETS[options.target]
    base = os.path.join(work, name[:-2] if name.endswith(".c") else name)
    source = os.path.join(src, name)
    if not os.path.exists(source):
        return Result(name, "missing", f"{source} is not in the tarball")
    try:
        text = harness.preprocess(t, source, strict=True, reference=options.reference)
    except harness.Failed as e:
        return Result(name, e.stage, e.message if not e.output else first_lines(e.output))
    with open(base + ".i", "wb") as f:
        f.write(text)

    try:
        if options.reference:
            exe = harness.build_reference(t, base + ".i", base + ".gcc")
        else:
            output = os.devnull if options.compile_only else base + ".s"
            compiled, why = step([options.ansic, *harness.ansic_args(t, options.option),
                                  base + ".i", output],
                                 options.compile_timeout)
            if compiled is None:
                return Result(name, "compile", why)
            if compiled.returncode != 0:
                detail = status_text(compiled.returncode)
                if compiled.stderr.strip():
                    detail += "\n    " + first_lines(compiled.stderr)
                return Result(name, "compile", detail)
            if options.compile_only:
                return Result(name)
            with open(base + ".s", encoding="latin-1") as f:
                asm = f.read()
            runtime = os.path.join(work, f"runtime-{t.slug}.s")
            exe = harness.build(t, asm, base + ".exe", [runtime] if os.path.exists(runtime) else [])
    except harness.Failed as e:
        return Result(name, e.stage, e.message + ("\n    " + first_lines(e.output) if e.output else ""))

    # The program runs without core dumps and with bounded memory.
    try:
        ran = harness.run(t, exe, timeout=options.timeout, cwd=work, limited=True)
    except harness.Failed as e:
        return Result(name, "run", e.message)
    if ran.returncode != 0:
        detail = status_text(ran.returncode)
        if ran.stderr.strip():
            detail += "\n    " + first_lines(ran.stderr)
        return Result(name, "run", detail)
    return Result(name)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--ansic", help="the compiler to test")
    parser.add_argument("--work", required=True,
                        help="folder for the extracted tests and every built file")
    parser.add_argument("--tarball", default=os.environ.get("TORTURE_TARBALL", TARBALL))
    parser.add_argument("--target", default="x86/linux", choices=sorted(harness.TARGETS))
    parser.add_argument("--option", action="append", default=[],
                        help="one more ansic option, such as -g (repeatable)")
    parser.add_argument("--list", default=os.path.join(HERE, "torture-c89.txt"))
    parser.add_argument("--known-failures",
                        help="the list of known failures (default: the target's own)")
    parser.add_argument("--compile-only", action="store_true",
                        help="stop after ansic; a test passes when it compiles with status 0")
    parser.add_argument("--reference", action="store_true",
                        help="build the preprocessed tests with the target's gcc -O0 instead of ansic")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 4)
    parser.add_argument("--timeout", type=float, default=10, help="seconds a program may run")
    parser.add_argument("--compile-timeout", type=float, default=120,
                        help="seconds ansic may take on one test")
    parser.add_argument("names", nargs="*", help="run only these tests")
    options = parser.parse_args()
    if not options.reference and not options.ansic:
        parser.error("--ansic is needed unless --reference is given")
    t = harness.TARGETS[options.target]
    if not options.known_failures:
        own = "known-failures.txt" if not t.foreign else f"known-failures-{t.slug}.txt"
        options.known_failures = os.path.join(HERE, own)

    if not os.path.exists(options.tarball):
        print(f"torture: skipped: no {options.tarball} (Debian's gcc-12-source)")
        return SKIP
    work = os.path.abspath(options.work)
    if options.reference or not options.compile_only:
        missing = harness.tools_fail(t, work)
        if missing:
            print(f"torture: skipped: {' '.join(t.cc)} cannot build a program that runs: {missing}")
            return SKIP

    names = read_names(options.list)
    if options.names:
        unknown = [n for n in options.names if n not in names]
        if unknown:
            print("torture: not in the list: " + " ".join(unknown))
            return 2
        names = options.names
    full_run = not options.compile_only and not options.reference
    known, problems = read_known_failures(options.known_failures)
    problems += [f"{options.known_failures}: `{n}' is not in {options.list}"
                 for n in known if n not in read_names(options.list)]
    if problems:
        print("\n".join(problems))
        return 2
    if not full_run:
        known = {}

    src, error = extract(options.tarball, work)
    if error:
        print(f"torture: {error}")
        return 1
    builds = os.path.join(work, "reference" if options.reference else
                          "null" if options.compile_only else "build")
    os.makedirs(builds, exist_ok=True)
    harness.runtime_source(t, builds)

    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
        results = list(pool.map(lambda n: run_test(n, options, src, builds), names))

    failed = [r for r in results if r.stage is not None]
    unexpected = [r for r in failed if r.name not in known]
    passed_known = [r for r in results if r.stage is None and r.name in known]
    for r in failed:
        if r.name in known:
            print(f"known {r.name} ({r.stage}): {known[r.name]}")
        else:
            print(f"FAIL {r.name} ({r.stage}): {r.detail}")
    for r in passed_known:
        print(f"PASS {r.name}: listed as a known failure ({known[r.name]}); remove it")
    print(f"{len(results) - len(failed)} passed, {len(failed)} failed")
    if unexpected or passed_known:
        print(f"torture: {len(unexpected)} unexpected failures, "
              f"{len(passed_known)} unexpected passes")
        return 1
    if failed:
        print(f"torture: every failure is listed in {os.path.basename(options.known_failures)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
