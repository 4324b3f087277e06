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


_FILE = re.compile(r'^(\s*)\.file(\s+)2,(".*")\s*$')
_LOC = re.compile(r"^(\s*)\.loc(\s+)2,(.*)$")


def number_files(line, files):
    """The rewrite of a `.file 2,"x.c"' or `.loc 2,10' line, or None for
    any other line.  The compiler names every file number 2 in turn; GNU as
    wants one number per file, from 1, so each file name gets its own
    number and a `.loc' takes that of the last `.file'.  A `.loc' before
    any `.file' has no file to refer to and is dropped.  files maps the file
    names met so far to their numbers, with the key None for the current
    file's number."""
    m = _FILE.match(line)
    if m:
        name = m.group(3)
        if name not in files:
            files[name] = sum(1 for k in files if k is not None) + 1
        files[None] = files[name]
        return f"{m.group(1)}.file{m.group(2)}{files[name]} {name}"
    m = _LOC.match(line)
    if m:
        if None not in files:
            return []
        return f"{m.group(1)}.loc{m.group(2)}{files[None]} {m.group(3)}"
    return None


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
