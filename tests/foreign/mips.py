"""The mips/irix rewrite: IRIX assembly text for GNU as of mips-linux-gnu.

- "mfc1.d $r,$fN" and "mtc1.d $r,$fN" move a double between the integer
  pair $r,$r+1 and the floating pair $fN,$fN+1.  GNU as has no such
  instruction, so each becomes two single moves.  $fN holds the low-order
  word of the double and $fN+1 the high-order one; in the big-endian pair,
  $r holds the high-order word and $r+1 the low-order one.
- A load or store whose operand is a symbol plus an offset beyond 16 bits
  ("l.d $f18,x+79200") is one that GNU as cannot expand under PIC: the
  address goes to $3 first ("la" takes any offset), and the access reads
  0($3).  $3 is free there: the compiler uses it only inside block copies,
  whose operands are registers.
- ".file 2,..." and ".loc 2,..." lose the comma after the file number.
  IRIX names every file number 2 in turn; GNU as wants one number per
  file, from 1, so each file name gets its own number and a ".loc" takes
  that of the last ".file".  A ".loc" before any ".file" has no file to
  refer to and is dropped.
"""
import re

from . import common

_PAIR_MOVE = re.compile(r"^(\s*)(mfc1|mtc1)\.d(\s+)\$(\d+),\$f(\d+)\s*$")
_FAR = re.compile(r"^(\s*)(lb|lbu|lh|lhu|lw|sb|sh|sw|l\.s|l\.d|s\.s|s\.d)(\s+)(\$f?\w+),"
                  r"([A-Za-z_.$][\w.$]*)([+-]\d+)(\(\$\w+\))?\s*$")


def rewrite_line(line, files=None):
    """One line's rewrite.  files maps the file names met so far to their
    numbers, with the key None for the current file's number."""
    m = _PAIR_MOVE.match(line)
    if m:
        indent, op, space = m.group(1), m.group(2), m.group(3)
        r, f = int(m.group(4)), int(m.group(5))
        return [f"{indent}{op}{space}${r},$f{f + 1}", f"{indent}{op}{space}${r + 1},$f{f}"]
    m = _FAR.match(line)
    if m and not -32768 <= int(m.group(6)) <= 32767:
        indent, op, space, reg, sym, off, base = m.groups()
        return [f"{indent}la{space}$3,{sym}{off}{base or ''}", f"{indent}{op}{space}{reg},0($3)"]
    if files is not None:
        new = common.number_files(line, files)
        if new is not None:
            return new
    return common.line_record(line)


def rewrite(text):
    files = {}
    return common.by_lines(text, lambda line: rewrite_line(line, files))
