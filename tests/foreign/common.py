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

_LINE_RECORD = re.compile(r"^(\s*)\.(file|loc)(\s+)(\d+),")


def line_record(line):
    """`.file 2,"x.c"' and `.loc 2,10' without the comma after the file
    number, the form GNU as reads; any other line as it is."""
    return _LINE_RECORD.sub(r"\1.\2\3\4 ", line, count=1)


def by_lines(text, rewrite_line):
    """Applies rewrite_line to every line of text; it returns one line or a
    list of lines.  The stack note ends the result."""
    out = []
    for line in text.splitlines():
        new = rewrite_line(line)
        if isinstance(new, str):
            out.append(new)
        else:
            out.extend(new)
    out.append(STACK_NOTE)
    return "\n".join(out) + "\n"
