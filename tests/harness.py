"""The steps that turn one C program into a running program for a target.

Every runner of the tests (the runtime suite, the instrumented runs and
the torture tests) goes through the same steps, and one row of TARGETS
says how each step is done for a target:

  preprocess  the target's gcc -E; for a foreign target and for the torture
              tests strict C89 (-std=c89 -U__GNUC__ -fshort-wchar, see
              c89_text) with our own headers first on the include path:
              tests/include/<arch>/ (stdarg.h, written for the way that
              back end lays out variadic arguments), then
              tests/include/common/ (stddef.h)
  compile     ansic -target=T with the row's options
  rewrite     the row's tests/foreign/<module>.py, line by line, where the
              GNU assembler reads the target's dialect differently
  assemble    the row's gcc -c
  fix         for sparc/sun, whose names carry a leading underscore and
              glibc's do not, every global symbol of the object that starts
              with one loses it (objcopy --redefine-syms)
  link        the row's gcc with its link options and -lm
  run         the program, under the row's emulator (qemu-user) if any

A reference build leaves ansic out: the target's gcc -O0 builds the
preprocessed program, which proves the harness, the tests and their
expected outputs.  It reads gcc's own stdarg.h, since our per-arch headers
are written for ansic's layout (and for alpha use ansic's own keywords).

A step that fails raises Failed with the step's name.
"""
import dataclasses
import importlib
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
INCLUDE = os.path.join(HERE, "include")
SKIP = 77
if HERE not in sys.path:
    sys.path.insert(0, HERE)


@dataclasses.dataclass(frozen=True)
class Target:
    key: str               # the harness's name for the row: a target or a variant of one
    target: str            # ansic's -target= name
    arch: str              # tests/include/<arch>/ and <name>.<arch>.out
    cc: tuple              # the gcc driver that preprocesses, assembles and links
    options: tuple = ()    # more ansic options
    asflags: tuple = ()    # more options of the assembly step
    link: tuple = ()       # more options of the link
    reference: tuple = ()  # more options of gcc's reference build (beside -O0)
    runner: tuple = ()     # the emulator that runs a program, if any
    rewrite: str = ""      # module of tests/foreign/ that rewrites the text
    rename: bool = False   # drop the leading underscore of global symbols
    foreign: bool = True   # a target other than this machine's own x86
    memory: int = 1 << 20  # KiB of address space that a limited run may take

    def binutil(self, name):
        """The binutils program name of the row's toolchain: for
        sparc64-linux-gnu-gcc-12, sparc64-linux-gnu-objcopy."""
        return self.cc[0].rsplit("gcc", 1)[0] + name

    @property
    def slug(self):
        """The row's key as a file or test name: mips/irix-pic0 is mips-irix-pic0."""
        return self.key.replace("/", "-")


# qemu reserves the guest's whole address space at start-up.  A smaller
# reservation (-R) bounds the guest's memory at 768 MiB, and the limit of
# the run leaves room for it and for qemu itself.
RESERVE = ("-R", "0x30000000")
QEMU_MEMORY = 2 << 20
# SPARC frames are at least 96 bytes, so deep recursion needs a larger stack
# than qemu's default 8 MiB.
SPARC_QEMU = ("qemu-sparc32plus", *RESERVE, "-s", "0x4000000")

TARGETS = {t.key: t for t in [
    Target("x86/linux", "x86/linux", "x86", ("gcc", "-m32"),
           link=("-no-pie",), reference=("-fexcess-precision=fast",), foreign=False),
    Target("x86/win32", "x86/win32", "x86", ("gcc", "-m32"), link=("-no-pie",),
           reference=("-fexcess-precision=fast",), rewrite="win32", foreign=False),
    # -pic=1 is the default: SVR4 PIC, linked dynamically.  The text uses
    # the odd halves of the floating pairs, which the assembler takes only
    # with 32-bit floating registers (-mfp32, as IRIX has them).
    Target("mips/irix", "mips/irix", "mips", ("mips-linux-gnu-gcc-12",), asflags=("-mfp32",),
           runner=("qemu-mips", *RESERVE, "-L", "/usr/mips-linux-gnu"), rewrite="mips",
           memory=QEMU_MEMORY),
    # Without PIC the program is linked statically and without abicalls.
    # It is assembled with -G0: the ".extern" lines give glibc's variables
    # sizes that would make their references $gp-relative, and glibc keeps
    # them in .data, out of $gp's reach.
    Target("mips/irix-pic0", "mips/irix", "mips",
           ("mips-linux-gnu-gcc-12", "-mno-abicalls", "-fno-pic"),
           options=("-pic=0",), asflags=("-mfp32", "-G0"), link=("-static",),
           runner=("qemu-mips", *RESERVE), rewrite="mips", memory=QEMU_MEMORY),
    # Statically linked alpha programs crash under qemu here.  The byte and
    # word loads and stores need the BWX extension of the EV56.  The
    # linker's relaxation of GOT loads misreads the address macros of
    # GNU as that add a base register to a global's address ("ldl
    # $1,x($2)"), so it is turned off.
    Target("alpha/osf", "alpha/osf", "alpha", ("alpha-linux-gnu-gcc-12",),
           asflags=("-mcpu=ev56",), link=("-Wl,--no-relax",),
           runner=("qemu-alpha", "-L", "/usr/alpha-linux-gnu"), rewrite="alpha"),
    # Without -fno-pic the driver assembles with -K PIC, which the text
    # written for SunOS and Solaris is not.
    Target("sparc/solaris", "sparc/solaris", "sparc",
           ("sparc64-linux-gnu-gcc-12", "-m32", "-fno-pic"),
           link=("-static",), runner=SPARC_QEMU, rewrite="sparc", memory=QEMU_MEMORY),
    Target("sparc/sun", "sparc/sun", "sparc",
           ("sparc64-linux-gnu-gcc-12", "-m32", "-fno-pic"),
           link=("-static",), runner=SPARC_QEMU, rewrite="sparc", memory=QEMU_MEMORY,
           rename=True),
    # The same with stabs (which must assemble), and with the profiling call,
    # which the rewrite's stand-in mcount satisfies.
    Target("sparc/solaris-g", "sparc/solaris", "sparc", ("sparc64-linux-gnu-gcc-12", "-m32", "-fno-pic"),
           options=("-g",), link=("-static",), runner=SPARC_QEMU, rewrite="sparc",
           memory=QEMU_MEMORY),
    Target("sparc/sun-p", "sparc/sun", "sparc", ("sparc64-linux-gnu-gcc-12", "-m32", "-fno-pic"),
           options=("-p",), link=("-static",), runner=SPARC_QEMU, rewrite="sparc",
           memory=QEMU_MEMORY, rename=True),
]}


class Failed(Exception):
    """A step failed: stage names it, message says how, output is what the
    tool wrote (bytes)."""

    def __init__(self, stage, message, output=b""):
        super().__init__(f"{stage}: {message}")
        self.stage = stage
        self.message = message
        self.output = output


def command(args, stage, timeout, **kwargs):
    """Runs one command and returns it completed; raises Failed when it
    cannot start or outlasts timeout seconds."""
    try:
        return subprocess.run(args, capture_output=True, timeout=timeout, **kwargs)
    except subprocess.TimeoutExpired:
        raise Failed(stage, f"timed out after {timeout:g} s")
    except OSError as e:
        raise Failed(stage, str(e))


def checked(args, stage, timeout, what, **kwargs):
    """command(), and Failed unless it exits 0."""
    done = command(args, stage, timeout, **kwargs)
    if done.returncode != 0:
        raise Failed(stage, what, done.stderr + done.stdout)
    return done


# ---- tools ----

def tools_missing(t):
    """Names the first tool of t that is not installed, or None."""
    renaming = (t.binutil("objcopy"), t.binutil("nm")) if t.rename else ()
    for tool in (t.cc[0], *t.runner[:1], *renaming):
        if shutil.which(tool) is None:
            return f"{tool} is not installed"
    return None


def tools_fail(t, work):
    """Builds and runs a probe program with t's tools; None when that works,
    else why not (a missing cross library, say)."""
    missing = tools_missing(t)
    if missing:
        return missing
    os.makedirs(work, exist_ok=True)
    src = os.path.join(work, f"probe-{t.slug}.c")
    exe = os.path.join(work, f"probe-{t.slug}")
    with open(src, "w") as f:
        f.write("#include <stdio.h>\nint main(void) { return 0; }\n")
    try:
        checked([*t.cc, *t.reference, *t.link, "-o", exe, src], "probe", 60,
                f"{' '.join(t.cc)} cannot build a program")
        checked([*t.runner, exe], "probe", 30, f"a program built by {' '.join(t.cc)} does not run")
    except Failed as e:
        return e.message
    return None


# ---- preprocess ----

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


def include_path(t, reference=False):
    dirs = [] if reference else [os.path.join(INCLUDE, t.arch)]
    return [a for d in dirs + [os.path.join(INCLUDE, "common")] for a in ("-I", d)]


def preprocess(t, source, strict, reference=False):
    """The preprocessed text of source (bytes, the tools' Latin-1 bytes kept).

    Plain preprocessing is gcc -E of the file as C; strict preprocessing is
    C89 with our own headers first (see the module's comment)."""
    if strict:
        args = [*t.cc, "-E", "-std=c89", "-U__GNUC__", "-fshort-wchar",
                *include_path(t, reference), source]
    else:
        args = [*t.cc, "-E", "-x", "c", source]
    done = checked(args, "preprocess", 60, "the program does not preprocess")
    if not strict:
        return done.stdout
    return c89_text(done.stdout.decode("latin-1")).encode("latin-1")


# ---- compile ----

def compile_c(ansic, args, cwd, timeout=60, stdin=None, quiet=True):
    """ansic's output for args (argv[0] "ansic"), with stdin (bytes) as its
    input.  Failed when it exits with another status than 0, or when quiet
    and it writes to standard error."""
    done = command(["ansic", *args], "compile", timeout, executable=ansic, input=stdin, cwd=cwd)
    if done.returncode != 0 or (quiet and done.stderr):
        why = status_text(done.returncode) if done.returncode else "wrote to standard error"
        raise Failed("compile", f"the compiler: {why}", done.stderr)
    return done.stdout


def ansic_args(t, more=()):
    return [f"-target={t.target}", *t.options, *more]


# ---- rewrite, assemble, fix, link ----

def rewriter(t):
    """The row's rewrite module, or None."""
    return importlib.import_module(f"foreign.{t.rewrite}") if t.rewrite else None


def rewrite(t, text):
    """The assembly text as the GNU assembler of t's toolchain reads it."""
    module = rewriter(t)
    if module is None:
        return text
    try:
        return module.rewrite(text)
    except Exception as e:  # a rewrite refuses a line it does not know
        raise Failed("rewrite", str(e))


def runtime_source(t, work):
    """Writes the assembly text that the row's rewrite module links beside
    every program (its RUNTIME, if any) into work; returns the file or None."""
    module = rewriter(t)
    text = getattr(module, "RUNTIME", None) if module else None
    if text is None:
        return None
    path = os.path.join(work, f"runtime-{t.slug}.s")
    with open(path, "w") as f:
        f.write(text)
    return path


def rename_globals(t, obj):
    """Every global symbol of obj, defined or undefined, whose name starts
    with an underscore loses that underscore."""
    nm = checked([t.binutil("nm"), "-g", "-P", obj], "fix", 60, "nm cannot read the object")
    names = set()
    for line in nm.stdout.decode("latin-1").splitlines():
        parts = line.split()
        if parts and parts[0].startswith("_") and len(parts[0]) > 1:
            names.add(parts[0])
    if not names:
        return
    table = obj + ".syms"
    with open(table, "w", encoding="latin-1") as f:
        f.writelines(f"{n} {n[1:]}\n" for n in sorted(names))
    checked([t.binutil("objcopy"), f"--redefine-syms={table}", obj], "fix", 60,
            "objcopy cannot rename the symbols")


def assemble(t, source, obj):
    """Assembles source into obj and fixes the object."""
    checked([*t.cc, *t.asflags, "-c", "-o", obj, source], "assemble", 120,
            f"the output does not assemble with {' '.join(t.cc)}")
    if t.rename:
        rename_globals(t, obj)
    return obj


def link(t, inputs, exe, more=()):
    done = checked([*t.cc, *t.link, "-o", exe, *inputs, *more, "-lm"], "link", 120,
                   f"the program does not link with {' '.join(t.cc + t.link)}")
    # Every unit ends with an empty .note.GNU-stack section, so the linker
    # never has to give the program an executable stack.
    if b"executable stack" in done.stderr:
        raise Failed("link", "the linked program gets an executable stack", done.stderr)
    return exe


def build(t, asm, stem, extra=(), more=()):
    """The program stem for ansic's output asm (bytes or str): rewritten
    into stem.as.s, assembled, fixed and linked with the extra inputs and
    link options."""
    if isinstance(asm, bytes):
        asm = asm.decode("latin-1")
    source = stem + ".as.s"
    with open(source, "w", encoding="latin-1") as f:
        f.write(rewrite(t, asm))
    obj = assemble(t, source, stem + ".o")
    return link(t, [obj, *extra], stem, more)


def build_reference(t, preprocessed, stem, more=()):
    """gcc's own -O0 build of the preprocessed file, for t: compiled to
    stem.s, assembled and fixed like ansic's output (for sparc/sun gcc
    writes the leading underscores too) and linked."""
    underscores = ("-fleading-underscore",) if t.rename else ()
    checked([*t.cc, "-S", "-O0", "-std=c89", "-w", "-fshort-wchar", *t.reference, *underscores,
             "-o", stem + ".s", preprocessed], "gcc", 120,
            f"{' '.join(t.cc)} cannot compile the program")
    obj = assemble(t, stem + ".s", stem + ".o")
    return link(t, [obj], stem, more)


# ---- run ----

def run(t, exe, stdin=b"", timeout=20, cwd=None, limited=False):
    """Runs the program (under the row's emulator); with limited, without
    core dumps and with the row's bound on memory (1 GiB for a program
    that runs natively)."""
    args = [*t.runner, exe]
    if limited:
        args = ["/bin/sh", "-c", f'ulimit -c 0; ulimit -v {t.memory}; exec "$@"', "sh", *args]
    return command(args, "run", timeout, input=stdin, cwd=cwd)


def status_text(code):
    if code < 0:
        return f"killed by signal {-code}"
    return f"exit status {code}"


# ---- companions of a case ----

def read(path, default=b""):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return default


def expected(base, t, suffix):
    """base.<arch>.<suffix> where the program's result depends on the
    architecture (byte order, word size, size of long or pointer), else
    base.<suffix>; None when neither exists."""
    for path in (f"{base}.{t.arch}.{suffix}", f"{base}.{suffix}"):
        data = read(path, None)
        if data is not None:
            return data
    return None


def show(what, data):
    print(f"--- {what}:")
    sys.stdout.write(data.decode(errors="replace"))
    if data and not data.endswith(b"\n"):
        print()


def read_known_failures(path):
    """Reads `NAME REASON' lines into a dict; every entry needs a reason.
    Returns the dict and a list of problems; a missing file is an empty list."""
    known = {}
    problems = []
    try:
        f = open(path)
    except FileNotFoundError:
        return known, problems
    with f:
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
