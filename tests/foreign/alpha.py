"""The alpha/osf rewrite: OSF/1 assembly text for GNU as of alpha-linux-gnu.

- ".sdata" and ".rdata" name ECOFF sections; in ELF they are ".data" and
  ".section .rodata".
- ".file 2,..." and ".loc 2,..." lose the comma after the file number.
"""
import re

from . import common

_SECTIONS = {".sdata": ".data", ".rdata": ".section .rodata"}
_SECTION = re.compile(r"^(\s*)(\.sdata|\.rdata)\s*$")


def rewrite_line(line):
    m = _SECTION.match(line)
    if m:
        return m.group(1) + _SECTIONS[m.group(2)]
    return common.line_record(line)


def rewrite(text):
    return common.by_lines(text, rewrite_line)
