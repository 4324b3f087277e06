"""The sparc/sun and sparc/solaris rewrite: SunOS and Solaris assembly text
for GNU as of sparc64-linux-gnu in 32-bit mode.

GNU as reads both dialects as they are but for two BSS directives of the
sun dialect, which it wants with their segment: `.common NAME,SIZE' and
`.reserve NAME,SIZE' get `,"bss",ALIGN' (and `.common' only the alignment),
ALIGN being that of the `.align' line that the compiler writes before each
of them.  The stack note is added.

RUNTIME is linked beside every program: a stand-in for the profiling
routine mcount, which the prologue calls under "-p" with %o0 pointing at
the function's zeroed counter word; it counts the call there.
"""
import re

from . import common

RUNTIME = """\
.section ".text"
.align 4
.global mcount
.type mcount,#function
mcount:
ld [%o0],%o1
add %o1,1,%o1
retl
st %o1,[%o0]
.size mcount,.-mcount
.section .note.GNU-stack,"",@progbits
"""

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
