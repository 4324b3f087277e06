"""The x86/win32 rewrite: MASM text into GNU as Intel syntax.

No MASM assembler is at hand, so the compiler's MASM text is rewritten
line by line (directives, data, operand forms and the names of the C
library) and linked with "gcc -m32 -no-pie" together with stand-ins for
the Windows run-time routines that the output calls: __ftol (which, like
the Windows routine, returns a 64-bit result and so destroys edx) and
__chkstk (which lowers esp by eax, touching each page).  The rewriting
knows exactly the forms the compiler writes; any other line fails, so a
new form is noticed rather than guessed.
"""
import re

RUNTIME = r"""
.intel_syntax noprefix
.text
# __ftol: st(0) truncated to an integer, popped; the 64-bit result in
# edx:eax, as the Windows routine leaves it.
.globl __ftol
__ftol:
    sub esp, 12
    fnstcw word ptr [esp]
    mov ax, word ptr [esp]
    or ah, 0x0c
    mov word ptr [esp+2], ax
    fldcw word ptr [esp+2]
    fistp qword ptr [esp+4]
    fldcw word ptr [esp]
    mov eax, dword ptr [esp+4]
    mov edx, dword ptr [esp+8]
    add esp, 12
    ret
# __chkstk: lowers esp by eax bytes, touching every page on the way down;
# ecx and edx are kept.
.globl __chkstk
__chkstk:
    push ecx
    push edx
    lea ecx, [esp+12]
    mov edx, ecx
    sub edx, eax
1:  sub ecx, 4096
    cmp ecx, edx
    jb 2f
    test dword ptr [ecx], eax
    jmp 1b
2:  test dword ptr [edx], eax
    mov eax, esp
    mov esp, edx
    push dword ptr [eax+8]
    mov edx, dword ptr [eax]
    mov ecx, dword ptr [eax+4]
    ret
.data
.globl __fltused
__fltused:
.long 0
.section .note.GNU-stack,"",@progbits
"""

REGS = {"eax", "ecx", "edx", "ebx", "esi", "edi", "esp", "ebp", "ax", "cx", "dx", "bx",
        "si", "di", "al", "cl", "dl", "bl", "st"}


class Bad(Exception):
    pass


def name(n):
    return n


def number(t):
    m = re.fullmatch(r"0([0-9a-f]+)H", t)
    if m:
        return "0x" + m.group(1)
    if re.fullmatch(r"-?[0-9]+", t):
        return t
    raise Bad(f"not a number: {t}")


def expr(t):
    """A displacement or constant: a number, or a name with displacements."""
    t = t.strip()
    if re.fullmatch(r"-?[0-9]+|0[0-9a-f]+H", t):
        return number(t)
    m = re.fullmatch(r"([A-Za-z_][A-Za-z0-9_]*)((?:[+-][0-9]+)*)", t)
    if m:
        return name(m.group(1)) + m.group(2)
    raise Bad(f"not an expression: {t}")


def operand(t):
    t = t.strip()
    m = re.fullmatch(r"(byte|word|dword|qword) ptr (.*)", t)
    if m:
        return f"{m.group(1)} ptr {address(m.group(2))}"
    if t in REGS or re.fullmatch(r"st\([0-7]\)", t):
        return t
    if t.startswith("(") or "[" in t:
        return address(t)  # lea's operand
    return expr(t)


def address(t):
    """(disp)[reg][reg*s], disp[reg], (name) and the like, as [a+b*s+disp]."""
    parts = []
    disp = []
    i = 0
    while i < len(t):
        if t[i] == "(":
            j = t.index(")", i)
            disp.append(expr(t[i + 1:j]))
            i = j + 1
        elif t[i] == "[":
            j = t.index("]", i)
            inner = t[i + 1:j]
            if not re.fullmatch(r"(eax|ecx|edx|ebx|esi|edi|esp|ebp)(\*[248])?", inner):
                raise Bad(f"not a register operand: {inner}")
            parts.append(inner)
            i = j + 1
        else:
            m = re.match(r"-?[0-9]+", t[i:])
            if not m:
                raise Bad(f"not an address: {t}")
            disp.append(m.group(0))
            i += len(m.group(0))
    if not parts and not disp:
        raise Bad(f"empty address: {t}")
    return "[" + "+".join(parts + disp).replace("+-", "-") + "]"


MNEMONICS = set("""mov lea add sub and or xor not neg inc dec sal shl sar shr imul mul div
idiv cdq movsx movzx push call jmp cmp je jne jg jge jl jle ja jae jb jbe jp rep
fld fild fstp fchs fadd fsub fmul fdiv faddp fsubp fmulp fdivp fcomp fcompp fstsw
sahf ret pop""".split())


def instruction(line):
    m = re.fullmatch(r"([a-z]+)(?: +(.*))?", line)
    if not m or m.group(1) not in MNEMONICS:
        raise Bad(f"unknown instruction: {line}")
    op, rest = m.group(1), m.group(2)
    if op == "rep":
        if rest != "movsb":
            raise Bad(line)
        return "rep movsb"
    if op == "fstp" and rest is None:
        return "fstp st(0)"
    if rest is None:
        return op
    if op in ("call", "jmp") or op[0] == "j":
        return f"{op} {operand(rest)}"
    # Split at the commas outside parentheses.
    ops, depth, cur = [], 0, ""
    for c in rest:
        if c == "," and depth == 0:
            ops.append(cur)
            cur = ""
            continue
        depth += c == "("
        depth -= c == ")"
        cur += c
    ops.append(cur)
    return f"{op} " + ", ".join(operand(o) for o in ops)


RUNTIME_NAMES = {"__ftol", "__chkstk", "__fltused"}


def translate(text):
    """GNU as text for MASM text.  Names keep their underscores (so that no
    C name reads as a register); an external _f is linked to the C library's
    f, and a defined _main is also main."""
    out = [".intel_syntax noprefix"]
    defined = set(re.findall(r"^([A-Za-z_][A-Za-z0-9_]*)(?: label byte|:)$", text, re.M))
    for x in sorted(set(re.findall(r"^extrn ([A-Za-z_][A-Za-z0-9_]*):near$", text, re.M))):
        if x not in defined and x not in RUNTIME_NAMES and x.startswith("_"):
            out.append(f".set {x}, {x[1:]}")
    if "_main" in defined:
        out.append(".globl main\n.set main, _main")
    for n, line in enumerate(text.splitlines(), 1):
        try:
            if line in (".486", ".model flat", "end", "") or line.endswith(" ends"):
                continue
            if line == "_TEXT segment":
                out.append(".text")
            elif line == "_DATA segment":
                out.append(".data")
            elif re.fullmatch(r"extrn [A-Za-z_][A-Za-z0-9_]*:near", line):
                continue
            elif m := re.fullmatch(r"public ([A-Za-z_][A-Za-z0-9_]*)", line):
                out.append(f".globl {name(m.group(1))}")
            elif m := re.fullmatch(r"align ([1-4])", line):
                out.append(f".balign {m.group(1)}")
            elif m := re.fullmatch(r"([A-Za-z_][A-Za-z0-9_]*) label byte", line):
                out.append(f"{name(m.group(1))}:")
            elif m := re.fullmatch(r"db ([0-9]+) dup \(0\)", line):
                out.append(f".zero {m.group(1)}")
            elif m := re.fullmatch(r"(db|dw|dd) (.*)", line):
                directive = {"db": ".byte", "dw": ".short", "dd": ".long"}[m.group(1)]
                out.append(f"{directive} {expr(m.group(2))}")
            elif m := re.fullmatch(r"([A-Za-z_][A-Za-z0-9_]*):", line):
                out.append(f"{name(m.group(1))}:")
            else:
                out.append(instruction(line))
        except (Bad, ValueError) as e:
            raise Bad(f"line {n}: {line!r}: {e}")
    out.append('.section .note.GNU-stack,"",@progbits')
    return "\n".join(out) + "\n"


rewrite = translate
