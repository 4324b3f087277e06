#!/usr/bin/env python3
"""Runs the C89 execution tests of gcc's torture suite through ansic.

The tests are the ones named in torture-c89.txt beside this script, taken
from gcc.c-torture/execute/ in the gcc source tarball that Debian's
gcc-12-source package ships.  They are never committed: the first run
extracts that folder into the work folder and later runs reuse it.

Each test goes through four steps, and passes when its program exits 0:
  preprocess  gcc -m32 -E -std=c89 -U__GNUC__ -fshort-wchar, with
              include/ (our own stdarg.h and stddef.h) first on the include
              path, then made into strict C89 (see c89_text); wchar_t is
              ansic's wide character type, unsigned short, which no test
              hands to glibc
  compile     ansic -target=x86/linux [--option ...] NAME.i NAME.s
  link        gcc -m32 -no-pie NAME.s -lm; for --target=x86/win32 the
              MASM text is first rewritten for the GNU assembler and linked
              with stand-ins for the Windows run-time routines
              (tests/run_win32.py)
  run         the program, with a time limit
A failure that is not in known-failures.txt fails the run, and so does a
test listed there that passes, so that the list stays true.

Two checks of the harness itself leave ansic's output unused:
  --compile-only --target=null  passes a test when ansic compiles it with
                                status 0
  --reference                   builds each preprocessed test with
                                gcc -m32 -O0 instead of ansic
Both expect every test to pass; known-failures.txt is for the full run.

The run is skipped (exit status 77) when the tarball is missing, when
gcc -m32 cannot build a program (gcc-12-multilib), or when ansic has no code
generator for the target yet.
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
import run_win32  # noqa: E402
TARBALL = "/usr/src/gcc-12/gcc-12.2.0-dfsg.tar.xz"
SUITE = "gcc/testsuite/gcc.c-torture/execute"
SKIP = 77

LINE_MARKER = re.compile(r'^# (\d+) ("(?:[^"\\]|\\.)*")(.*)$')
LONG_LONG = re.compile(r"\blong(\s+)long\b")
FLOATN = re.compile(r"\b_Float(\d+x?)\b")


def c89_text(text):
    """Makes gcc's preprocessed output strict C89 for ansic and gcc alike.

    gcc's line markers (`# N "file" flags') stay as they are: ansic reads
    them, and gcc needs them in that form to read the text again.  In
    lines from system headers (flag 3), `long long' becomes `long' and
    glibc's _FloatN typedef names get names of their own, since gcc reads
    those as keywords even in C89 mode.
    """
    out = []
    system = False
    for line in text.split("\n"):
        m = LINE_MARKER.match(line)
        if m:
            system = "3" in m.group(3).split()
            out.append(line)
            continue
        if system:
            line = LONG_LONG.sub("long", line)
            line = FLOATN.sub(r"__ansic_Float\1", line)
        out.append(line)
    return "\n".join(out)


def read_names(path):
    """Reads a list of names, one a line; `#' starts a comment."""
    names = []
    with open(path) as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                names.append(line)
    return names


def read_known_failures(path):
    """Reads `NAME REASON' lines into a dict; every entry needs a reason."""
    known = {}
    problems = []
    with open(path) as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = line.split(None, 1)
            if len(parts) < 2:
                problems.append(f"{path}:{number}: `{parts[0]}' has no reason")
            elif parts[0] in known:
                problems.append(f"{path}:{number}: `{parts[0]}' is listed twice")
            else:
                known[parts[0]] = parts[1]
    return known, problems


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
    os.makedirs(work, exist_ok=True)
    with tempfile.TemporaryDirectory(dir=work) as tmp:
        src = os.path.join(tmp, "probe.c")
        exe = os.path.join(tmp, "probe")
        with open(src, "w") as f:
            f.write("#include <stdio.h>\nint main(void) { return 0; }\n")
        try:
            built = subprocess.run(["gcc", "-m32", "-no-pie", "-o", exe, src],
                                   capture_output=True, timeout=60)
            return built.returncode == 0 and subprocess.run([exe], timeout=10).returncode == 0
        except (OSError, subprocess.SubprocessError):
            return False


def target_missing(ansic, target):
    """Returns ansic's message when it has no code generator for target."""
    try:
        run = subprocess.run([ansic, f"-target={target}"], input=b"", capture_output=True,
                             timeout=60)
    except (OSError, subprocess.SubprocessError) as e:
        return f"cannot run {ansic}: {e}"
    err = run.stderr.decode(errors="replace").strip()
    if run.returncode != 0 and "is not built yet" in err:
        return err
    return None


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


def status_text(code):
    if code < 0:
        return f"killed by signal {-code}"
    return f"exit status {code}"


def run_test(name, options, src, work):
    base = os.path.join(work, name[:-2] if name.endswith(".c") else name)
    source = os.path.join(src, name)
    if not os.path.exists(source):
        return Result(name, "missing", f"{source} is not in the tarball")

    pp, why = step(["gcc", "-m32", "-E", "-std=c89", "-U__GNUC__", "-fshort-wchar",
                    "-I", os.path.join(HERE, "include"), source], 60)
    if pp is None or pp.returncode != 0:
        return Result(name, "preprocess", why or first_lines(pp.stderr))
    # Latin-1 carries every byte of the sources through unchanged.
    with open(base + ".i", "w", encoding="latin-1", newline="") as f:
        f.write(c89_text(pp.stdout.decode("latin-1")))

    exe = base + (".gcc" if options.reference else ".exe")
    if options.reference:
        built, why = step(["gcc", "-m32", "-O0", "-std=c89", "-w", "-fexcess-precision=fast",
                           "-fshort-wchar", "-no-pie", "-o", exe, base + ".i", "-lm"], 120)
        if built is None or built.returncode != 0:
            return Result(name, "gcc", why or first_lines(built.stderr))
    else:
        output = os.devnull if options.compile_only else base + ".s"
        compiled, why = step([options.ansic, f"-target={options.target}", *options.option,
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
        asm, runtime = base + ".s", []
        if options.target == "x86/win32":
            try:
                with open(asm, encoding="latin-1") as f:
                    gas = run_win32.translate(f.read())
            except run_win32.Bad as e:
                return Result(name, "translate", str(e))
            asm, runtime = base + ".gas.s", [os.path.join(work, "win32-runtime.s")]
            with open(asm, "w", encoding="latin-1") as f:
                f.write(gas)
        linked, why = step(["gcc", "-m32", "-no-pie", "-o", exe, asm] + runtime + ["-lm"], 120)
        if linked is None or linked.returncode != 0:
            return Result(name, "link", why or first_lines(linked.stderr))

    # The program runs without core dumps and with bounded memory.
    ran, why = step(["/bin/sh", "-c", 'ulimit -c 0; ulimit -v 1048576; exec "$0"', exe],
                    options.timeout, stdin=subprocess.DEVNULL, cwd=work)
    if ran is None:
        return Result(name, "run", why)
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
    parser.add_argument("--target", default="x86/linux")
    parser.add_argument("--option", action="append", default=[],
                        help="one more ansic option, such as -g (repeatable)")
    parser.add_argument("--list", default=os.path.join(HERE, "torture-c89.txt"))
    parser.add_argument("--known-failures", default=os.path.join(HERE, "known-failures.txt"))
    parser.add_argument("--compile-only", action="store_true",
                        help="stop after ansic; a test passes when it compiles with status 0")
    parser.add_argument("--reference", action="store_true",
                        help="build the preprocessed tests with gcc -m32 -O0 instead of ansic")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 4)
    parser.add_argument("--timeout", type=float, default=10, help="seconds a program may run")
    parser.add_argument("--compile-timeout", type=float, default=120,
                        help="seconds ansic may take on one test")
    parser.add_argument("names", nargs="*", help="run only these tests")
    options = parser.parse_args()
    if not options.reference and not options.ansic:
        parser.error("--ansic is needed unless --reference is given")

    if not os.path.exists(options.tarball):
        print(f"torture: skipped: no {options.tarball} (Debian's gcc-12-source)")
        return SKIP
    work = os.path.abspath(options.work)
    needs_gcc_m32 = options.reference or not options.compile_only
    if needs_gcc_m32 and not gcc_m32_works(work):
        print("torture: skipped: gcc -m32 -no-pie cannot build a program (gcc-12-multilib)")
        return SKIP
    if not options.reference:
        missing = target_missing(options.ansic, options.target)
        if missing:
            print(f"torture: skipped: {missing}")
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
    if options.target == "x86/win32":
        with open(os.path.join(builds, "win32-runtime.s"), "w") as f:
            f.write(run_win32.RUNTIME)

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
