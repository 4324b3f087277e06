"""The alpha/osf rewrite: OSF/1 assembly text for GNU as of alpha-linux-gnu.

- ".sdata" and ".rdata" name ECOFF sections; in ELF they are ".data" and
  ".section .rodata".
- ".file 2,..." and ".loc 2,..." lose the comma after the file number, and
  each file gets a number of its own, from 1 (common.number_files): GNU as
  wants file number 1 assigned before it writes a line table, and keeps
  one file a number.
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
    files = {}

    def each(line):
        new = common.number_files(line, files)
        return rewrite_line(line) if new is None else new

    return common.by_lines(text, each)
