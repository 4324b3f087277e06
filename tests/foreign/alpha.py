"""The alpha/osf rewrite: OSF/1 assembly text for GNU as of alpha-linux-gnu.

- ".sdata" and ".rdata" name ECOFF sections; in ELF they are ".data" and
  ".section .rodata".
- ".file 2,..." and ".loc 2,..." lose the comma after the file number.
  The OSF text names every source file number 2, while GNU as wants
  numbers from 1 and one number per file: each new file name gets the
  next number (from 1) on its ".file" line, a name seen before gets no
  line, and each ".loc" names the number of the file named last.
- A load, store or lda whose operand is "($r)" gets the displacement that GNU
  as requires: "0($r)".
- An operate instruction whose second operand is a literal that is not a
  plain number from 0 to 255 (a negative number, a larger one, or an
  expression such as "(1<<(8*2))-1"), and a division or remainder macro
  with any literal: the OSF assembler builds such a constant in the
  assembler's register $at ($28), GNU as refuses it.  The rewrite loads it
  there itself with ldiq, under ".set noat", and names $28 instead.
"""
import re

from . import common

_SECTIONS = {".sdata": ".data", ".rdata": ".section .rodata"}
_SECTION = re.compile(r"^(\s*)(\.sdata|\.rdata)\s*$")
_FILE = re.compile(r"^(\s*)\.file(\s+)2,(.*)$")
_LOC = re.compile(r"^(\s*)\.loc(\s+)2,(.*)$")
_MEMORY = re.compile(r"^(\s*(?:ld|st|uld|ust)\w*\s+\$f?\w+,)\((\$\w+)\)\s*$")
_OPERATE = re.compile(r"^(\s*)(\w+)\s+(\$\w+),([^$\s][^,]*),(\$\w+)\s*$")
_BYTE = re.compile(r"\d+")
_LITERAL_OPS = frozenset(
    "addl addq subl subq mull mulq umulh and or xor bic bis ornot eqv sll srl sra "
    "cmpeq cmplt cmple cmpult cmpule cmpbge zap zapnot".split())
_DIVISION_OPS = frozenset("divl divq divlu divqu reml remq remlu remqu".split())


def rewrite_line(line):
    m = _SECTION.match(line)
    if m:
        return m.group(1) + _SECTIONS[m.group(2)]
    m = _MEMORY.match(line)
    if m:
        return f"{m.group(1)}0({m.group(2)})"
    m = _OPERATE.match(line)
    if m and (m.group(2) in _LITERAL_OPS or m.group(2) in _DIVISION_OPS):
        indent, op, a, literal, c = m.groups()
        if op in _LITERAL_OPS and _BYTE.fullmatch(literal) and int(literal) <= 255:
            return line
        return [f"{indent}.set noat", f"{indent}ldiq $28,{literal}",
                f"{indent}{op} {a},$28,{c}", f"{indent}.set at"]
    return common.line_record(line)


def rewrite(text):
    files = {}       # file name (its quoted text) -> number
    current = [1]    # the number of the file named last

    def each(line):
        m = _FILE.match(line)
        if m:
            indent, space, name = m.groups()
            current[0] = files.get(name, 0)
            if current[0]:
                return []
            current[0] = files[name] = len(files) + 1
            return f"{indent}.file{space}{current[0]} {name}"
        m = _LOC.match(line)
        if m:
            return f"{m.group(1)}.loc{m.group(2)}{current[0]} {m.group(3)}"
        return rewrite_line(line)

    return common.by_lines(text, each)
