#!/usr/bin/env python3
"""Writes the end-to-end cases whose inputs are too long to write by hand:
long literals, lines, identifiers, numbers and expression chains, and texts
placed against the 4096-byte blocks in which the compiler reads its input.
Also the deep nests of statements and the units with about 511 external
identifiers.  The expected diagnostics are composed here from what each
input holds.  Run it from any folder; it rewrites the files in lexer/,
control/, expr/, decl/, stmt/ and linkage/ beside it.  With --check it
writes nothing and fails when a committed file differs from what it would
write (a CTest test runs that).

  make_long_cases.py [--check]"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
BLOCK = 4096
CHECK = sys.argv[1:] == ["--check"]
differing = []


def put(path, data):
    """Writes data (bytes) into path, or removes path when data is None;
    with --check, notes the path when it differs instead."""
    try:
        with open(path, "rb") as f:
            old = f.read()
    except FileNotFoundError:
        old = None
    if old == data:
        return
    if CHECK:
        differing.append(os.path.relpath(path, HERE))
    elif data is None:
        os.remove(path)
    else:
        with open(path, "wb") as f:
            f.write(data)


def write(area, name, source, err="", status=0, args=None):
    base = os.path.join(HERE, area, name)
    put(base + ".c", source.encode("latin-1"))
    put(base + ".err", err.encode("latin-1"))
    put(base + ".status", f"{status}\n".encode() if status else None)
    put(base + ".args", (args + "\n").encode() if args else None)


def illegal(line, prefix=""):
    return f"{prefix}{line}: illegal character `$'\n"


# A string of 5000 characters keeps 4096 and is an error; so is a character
# constant of 4097, which also has excess characters.
write("lexer", "literal-too-long",
      'char a[] = "' + "x" * 5000 + '";\n'
      "int b = '" + "y" * 4097 + "';\n",
      "1: string literal too long\n"
      "2: character literal too long\n"
      "2: warning: excess characters in multibyte character literal ignored\n",
      status=1)

# With -A -A: more than 509 characters, and characters of class 0.
strict_source = ('char a[] = "' + "s" * 510 + '";\n'
                 'char b[] = "' + "s" * 509 + '";\n'
                 'char c[] = "a$b";\n'
                 "int d = '@';\n"
                 'char e[] = "' + "t" * 300 + '"\n  "' + "t" * 210 + '";\n')
write("lexer", "strict-literals", strict_source,
      "1: warning: more than 509 characters in a string literal\n"
      "3: warning: string literal contains non-portable characters\n"
      "4: warning: character literal contains non-portable characters\n"
      "5: warning: more than 509 characters in a string literal\n",
      args="-target=null -A -A")
write("lexer", "strict-literals-one-a", strict_source, args="-target=null -A")

# A line of 100,000 characters crosses many blocks; its tokens keep its
# line number, and so do the lines after it.
decls = ""
while len(decls) + 12 < 100000:
    decls += f"int v{len(decls)}; "
long_line = decls + " " * (100000 - 1 - len(decls)) + "$\n"
assert len(long_line) == 100000 + 1
write("lexer", "long-line",
      "int a;\n" + long_line + "int b $;\n",
      illegal(2) + illegal(3), status=1)

# A line that begins before a block boundary and ends after it.
filler = "".join(f"int v{i:04d};\n" for i in range(370))  # 4070 bytes
crossing = "int crossing_the_boundary_line $;\n"
assert len(filler) < BLOCK < len(filler) + crossing.index("$")
write("lexer", "line-across-block",
      filler + crossing + "int after $;\n",
      illegal(371) + illegal(372), status=1)

# A comment whose newline is the last byte of the first block: the line
# after it is counted all the same.
head = "/*\n"
body = "c" * (BLOCK - len(head) - 1) + "\n"
write("lexer", "comment-across-block",
      head + body + "more\n*/ int a $;\n",
      illegal(4), status=1)

# An identifier longer than the look-behind area crosses the boundary; were
# it split, its digits would begin a number with letters after it.
ident = "x" + "1" * 5000 + "abc"
write("lexer", "long-identifier",
      "int " + ident + " $;\nint " + ident + ";\n",
      illegal(1), status=1)

# Numbers longer than a block: each is one constant, shown whole.
digits = "1" * 5000
nines = "9" * 5000
write("lexer", "long-number",
      "unsigned long a = " + digits + ";\n"
      "double b = " + nines + ".0;\n"
      "int c = 0" + "0" * 5000 + "8;\n",
      f"1: warning: overflow in constant `{digits}'\n"
      f"2: warning: overflow in floating constant `{nines}.0'\n"
      f"2: warning: overflow in floating constant `{nines}.0'\n"
      f"3: invalid octal constant `0{'0' * 5000}8'\n",
      status=1)

# A file name that crosses the boundary is taken whole.
name = "n" * 700 + ".c"
lead = "".join(f"int v{i:04d};\n" for i in range(318))  # 3498 bytes
write("control", "name-across-block",
      lead + f'# 7 "{name}"\nint a $;\n',
      illegal(7, name + ":"), status=1)

# A left-associative chain is parsed without recursion, but its tree has one
# level for each operator: 200,000 operands stop at the bound on the depth
# of trees instead of exhausting the stack of a later walk.
write("expr", "long-chain",
      "int x;\nint f(void)\n{\n\treturn " + "+".join(["x"] * 200000) + ";\n}\n",
      "4: expression nested too deeply\n", status=1)

# A declarator nests without recursion, and so must every walk of the type
# it makes: a message that shows a type of 20,000 pointers prints it whole.
write("decl", "deep-type-message",
      "int " + "*" * 20000 + "p;\nvoid f(void) { p = 1; }\n",
      "2: operands of = have illegal types `" + "pointer to " * 20000 + "int' and `int'\n",
      status=1)

# Statements nest by recursion, bounded at 10000 levels: 9990 nested ifs
# around 4000 nested blocks compile; at 12000 ifs the 10001st, on line
# 10004, is one too many.
head = "int x;\nvoid f(void)\n{\n"
write("stmt", "deep",
      head + "if (x)\n" * 9990 + "x = 1;\n" + "{" * 4000 + "}" * 4000 + "\n}\n")
write("stmt", "too-deep",
      head + "if (x)\n" * 12000 + "x = 1;\n}\n",
      "10004: statements nested too deeply\n", status=1)


# With -A -A more than 511 external identifiers draw a warning, once.  The
# static functions and the extern redeclarations among the definitions are
# not counted.
def externals(count):
    out = ""
    for i in range(1, count + 1):
        out += f"int v{i};\n"
        if i % 100 == 99:
            out += f"static int sf{i + 1}(void);\nextern int v{i};\n"
    return out


write("linkage", "few-externals", externals(511), args="-target=null -A -A")
write("linkage", "many-externals", externals(514),
      "522: warning: more than 511 external identifiers\n", args="-target=null -A -A")

if differing:
    print("differ from what make_long_cases.py writes (run it to rewrite them):")
    print("\n".join("  " + p for p in differing))
    sys.exit(1)
