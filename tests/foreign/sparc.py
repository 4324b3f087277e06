"""The sparc/sun and sparc/solaris rewrite: SunOS and Solaris assembly text
for GNU as of sparc64-linux-gnu in 32-bit mode.

GNU as reads both dialects as they are, so far; only the stack note is
added.
"""
from . import common


def rewrite_line(line):
    return line


def rewrite(text):
    return common.by_lines(text, rewrite_line)
