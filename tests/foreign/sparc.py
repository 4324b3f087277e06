"""The sparc/sun and sparc/solaris rewrite: SunOS and Solaris assembly text
for GNU as of sparc64-linux-gnu in 32-bit mode.

GNU as reads both dialects as they are but for two BSS directives of the
sun dialect, which it wants with their segment: `.common NAME,SIZE' and
`.reserve NAME,SIZE' get `,"bss",ALIGN' (and `.common' only the alignment),
ALIGN being that of the `.align' line that the compiler writes before each
of them.  The stack note is added.
"""
import re

from . import common

_ALIGN = re.compile(r"^\.align (\d+)$")
_COMMON = re.compile(r"^\.common ([^,\s]+),(\d+)$")
_RESERVE = re.compile(r"^\.reserve ([^,\s]+),(\d+)$")


def rewrite(text):
    align = [1]

    def rewrite_line(line):
        m = _ALIGN.match(line)
        if m:
            align[0] = int(m.group(1))
            return line
        m = _COMMON.match(line)
        if m:
            return f".common {m.group(1)},{m.group(2)},{align[0]}"
        m = _RESERVE.match(line)
        if m:
            return f'.reserve {m.group(1)},{m.group(2)},"bss",{align[0]}'
        return line

    return common.by_lines(text, rewrite_line)
