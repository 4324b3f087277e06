"""What the rewrites of the foreign targets share.

The compiler writes assembly text for IRIX, OSF/1, SunOS and Solaris; the
programs are assembled here by the GNU assembler of a Linux cross
toolchain, which reads a few lines of those dialects differently.  Each
rewrite goes line by line and changes only the lines it knows.
"""
import re

# The programs are linked for Linux, which wants every object to say that
# its stack need not be executable.  The text written for the other systems
# has no such note, so the rewrite adds it.
STACK_NOTE = '.section .note.GNU-stack,"",@progbits'

_LINE_RECORD = re.compile(r"^(\s*)\.(file|loc)(\s+)(\d+),(.*)$")


class LineRecords:
    """`.file 2,"x.c"' and `.loc 2,10' as GNU as reads them.  The compiler
    names every file number 2 and writes a new `.file 2' line when the file
    changes; GNU as keeps one file a number, numbered from 1, and fails
    when a number changes its file or file 1 has none.  So each file name
    gets a number of its own, from 1 in the order of first appearance, and
    a `.loc' line takes the number of the file last named.  A `.loc' line
    before any file has no file that GNU as knows; it becomes a comment
    (it changes no code)."""

    def __init__(self):
        self.numbers = {}
        self.current = None

    def __call__(self, line):
        m = _LINE_RECORD.match(line)
        if not m:
            return [line]
        indent, what, space, _, rest = m.groups()
        if what == "file":
            name = rest.strip()
            self.current = self.numbers.setdefault(name, len(self.numbers) + 1)
            return [f"{indent}.file{space}{self.current} {name}"]
        if self.current is None:
            return [f"{indent}# {line.strip()}"]
        return [f"{indent}.loc{space}{self.current} {rest}"]


def by_lines(text, rewrite_line):
    """Applies rewrite_line to every line of text (it returns one line or a
    list of lines), then mends the line records.  The stack note ends the
    result."""
    records = LineRecords()
    out = []
    for line in text.splitlines():
        new = rewrite_line(line)
        for each in [new] if isinstance(new, str) else new:
            out.extend(records(each))
    out.append(STACK_NOTE)
    return "\n".join(out) + "\n"
