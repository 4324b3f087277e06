"""The mips/irix rewrite: IRIX assembly text for GNU as of mips-linux-gnu.

- "mfc1.d $r,$fN" and "mtc1.d $r,$fN" move a double between the integer
  pair $r,$r+1 and the floating pair $fN,$fN+1.  GNU as has no such
  instruction, so each becomes two single moves.  $fN holds the low-order
  word of the double and $fN+1 the high-order one; in the big-endian pair,
  $r holds the high-order word and $r+1 the low-order one.
- ".file 2,..." and ".loc 2,..." lose the comma after the file number.
"""
import re

from . import common

_PAIR_MOVE = re.compile(r"^(\s*)(mfc1|mtc1)\.d(\s+)\$(\d+),\$f(\d+)\s*$")


def rewrite_line(line):
    m = _PAIR_MOVE.match(line)
    if m:
        indent, op, space, r, f = m.group(1), m.group(2), m.group(3), int(m.group(4)), int(m.group(5))
        return [f"{indent}{op}{space}${r},$f{f + 1}", f"{indent}{op}{space}${r + 1},$f{f}"]
    return common.line_record(line)


def rewrite(text):
    return common.by_lines(text, rewrite_line)
