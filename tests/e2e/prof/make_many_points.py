#!/usr/bin/env python3
"""Writes many-points.*: a unit with more execution points than one block of
200 holds, listed by the symbolic/osf target with "-b".  The points sit in
the right operands of && inside a sizeof, so they are counted and recorded
but leave no code behind; the listing therefore stays short while the
counter array, the coordinate table and the unit's count cover every point
in order.  The expected listing is composed here from the layout of the
instrumentation data.  Generated symbol numbers depend on how many labels
the expression parser reserves, so the mask hides them."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
GROUPS = 203          # (x&&x) groups, one point each
POINTS = GROUPS + 2   # and the points of "{" and of the return value


def packed(line, column, file_index=1):
    # little-endian layout: line in bits 0-15, column 16-25, file 26-31
    return line | column << 16 | file_index << 26


source = ['# 1 "many.c"', "int x;", "int f(void)", "{", "    return sizeof((x&&x)"]
source += ["+(x&&x)"] * (GROUPS - 1)
source += [");", "}"]

# Point 0 is "{" (line 3); point 1 the return value (line 4, column 11); then
# the second x of each group: column 22 of line 4, column 5 of every line
# after it.
points = [packed(3, 0), packed(4, 11), packed(4, 22)]
points += [packed(5 + i, 5) for i in range(GROUPS - 1)]
assert len(points) == POINTS

out = []
# The counter of every point after the first is addressed as an offset from
# the counter array while the unit is parsed.
out += [f"address 2+{4 * i} type=int sclass=static scope=GLOBAL flags=computed|generated ref=1.000000"
        for i in range(1, POINTS)]
# The function record: no earlier record, null, name, position of "{",
# padding from 3 * 8 + 4 bytes to 32.
out += ["segment data",
        "global 4 type=array 4 of pointer to void sclass=static scope=GLOBAL flags=generated ref=2.000000",
        "defconst void*.8 0", "defconst void*.8 0", "defaddress 0", f"defconst unsigned.4 {points[0]}",
        "space 4",
        "export f", "segment text",
        "function f type=int function(void) sclass=auto scope=GLOBAL flags=0 ref=0.000000 ncalls=2",
        "blockbeg off=0",
        "local 0 type=int sclass=auto scope=LOCAL flags=generated offset=0 ref=3.000000",
        "blockend off=4",
        # _prologue(function record, unit record)
        " 2. ADDRGP8 4", "1' ARGP8 #2 8 8", "4. ADDRGP8 1", "3' ARGP8 #4 8 8",
        "6. ADDRGP8 _prologue",
        "5' CALLV #6 {int function(pointer to void,pointer to void)}",
        # the counters of "{" and of the return value; the others went with
        # the operand of sizeof
        " 2. ADDRGP8 count=2 2", "4. INDIRI4 #2", "5. CNSTI4 count=2 1", "3. ADDI4 #4 #5",
        "1' ASGNI4 #2 #3 4 4",
        "7. ADDRGP8 count=2 2+4", "9. INDIRI4 #7", "8. ADDI4 #9 #5", "6' ASGNI4 #7 #8 4 4",
        "11. ADDRLP8 0", "12. CNSTI4 4", "10' ASGNI4 #11 #12 4 4",
        # _epilogue(function record), then the return
        " 2. ADDRGP8 4", "1' ARGP8 #2 8 8", "4. ADDRGP8 _epilogue",
        "3' CALLV #4 {int function(pointer to void)}",
        " 3. ADDRLP8 0", "2. INDIRI4 #3", "1' RETI4 #2",
        " 3:", "maxoff=4",
        # the counter array, one int per point
        "segment bss",
        f"global 2 type=array {POINTS} of int sclass=static scope=GLOBAL flags=generated ref={POINTS}.000000",
        f"space {4 * POINTS}",
        # the file-name table: many.c, then null
        "segment lit",
        "global 0 type=array 1 of pointer to char sclass=static scope=GLOBAL flags=generated ref=0.000000",
        "defaddress 0", "defconst void*.8 0",
        # the coordinate table: every point in order, then 0
        f"global 0 type=array {POINTS} of unsigned int sclass=static scope=GLOBAL flags=generated ref=0.000000"]
out += [f"defconst unsigned.4 {p}" for p in points]
out += ["defconst unsigned.4 0",
        # the unit record: link, count, padding from 8 + 4 bytes to 16,
        # counters, coordinates, file names, last function record
        "segment data",
        "global 1 type=incomplete array of pointer to void sclass=static scope=GLOBAL flags=generated ref=1.000000",
        "defconst void*.8 0", f"defconst unsigned.4 {POINTS}", "space 4",
        "defaddress 2", "defaddress 0", "defaddress 0", "defaddress 4",
        "import _epilogue", "import _prologue",
        "segment bss", "export x",
        f"global x type=int sclass=auto scope=GLOBAL flags=0 ref={2 * GROUPS}.000000",
        "space 4",
        "segment lit",
        "global 0 type=array 2 of char sclass=static scope=GLOBAL flags=generated ref=1.000000",
        'defstring "f\\000"',
        "global 0 type=array 7 of char sclass=static scope=GLOBAL flags=generated ref=1.000000",
        'defstring "many.c\\000"',
        "progend"]


def write(suffix, text):
    with open(os.path.join(HERE, "many-points" + suffix), "w") as f:
        f.write(text)


write(".c", "\n".join(source) + "\n")
write(".args", "-target=symbolic/osf -b\n")
write(".mask", "(?m)^(global|local|defaddress) \\d+\n(?<=ADDRLP8 )\\d+\n")
write(".out", "\n".join(out) + "\n")
