#!/usr/bin/env python3
"""Checks one symbolic-listing case beyond its exact output.

Usage: check_listing.py ANSIC CASE.c, where CASE.c is a case of
tests/e2e/symbolic (its .args are read as run_e2e.py reads them).

1. When the case names the target "symbolic" or "symbolic/irix", both
   names must give the same output, error text and exit status: they
   are one record.
2. With "-html" added, the page must be well formed: only the tags the
   listing writes, properly nested, every list item inside a list, no
   markup characters left bare in text or attributes, anchor names
   unique, and every link to "#N" answered by an anchor named N.
Host addresses and the clock are masked before outputs are compared.
"""
import html.parser
import os
import re
import shlex
import subprocess
import sys
import tempfile

# The target's name (the page lists the arguments), host addresses and the
# clock.
MASKS = [re.compile(rb"-target=symbolic(/irix)?"),
         re.compile(rb"0x[0-9a-f]+(?=<|\n| )"),
         re.compile(rb"<address>[^<]*</address>")]

TAGS = {"html", "head", "title", "link", "body", "h1", "p", "em", "ul", "ol",
        "li", "code", "a", "strong", "br", "hr", "address"}
VOID = {"link", "br", "hr"}


def arguments(case, tmp):
    base = case[:-2]
    try:
        with open(base + ".args") as f:
            line = f.read().strip()
    except FileNotFoundError:
        line = "-target=null"
    line = line.replace("{case}", case).replace("{dir}", os.path.dirname(case))
    return shlex.split(line.replace("{tmp}", tmp))


def run(ansic, case, args, tmp):
    with open(case, "rb") as stdin:
        p = subprocess.run(["ansic"] + args, executable=ansic, stdin=stdin,
                           capture_output=True, timeout=60, cwd=tmp)
    return p.stdout, p.stderr, p.returncode


def masked(result):
    out, err, status = result
    for m in MASKS:
        out, err = m.sub(b"<masked>", out), m.sub(b"<masked>", err)
    return out, err, status


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=False)
        self.problems = []
        self.stack = []
        self.names = set()
        self.links = set()

    def problem(self, text):
        line, col = self.getpos()
        self.problems.append(f"{line}.{col}: {text}")

    def handle_starttag(self, tag, attrs):
        if tag not in TAGS:
            self.problem(f"unexpected tag <{tag}>")
        if tag == "li" and (not self.stack or self.stack[-1] not in ("ul", "ol")):
            self.problem("list item outside a list")
        if tag == "a" and "a" in self.stack:
            self.problem("link inside a link")
        raw = self.get_starttag_text()
        for value in re.findall(r'"([^"]*)"', raw):
            if re.search(r"[<>]|&(?!(amp|lt|gt|quot);)", value):
                self.problem(f"bare markup character in attribute {value!r}")
        for name, value in attrs:
            if tag == "a" and name == "name":
                if value in self.names:
                    self.problem(f"anchor {value} named twice")
                self.names.add(value)
            if tag == "a" and name == "href" and value.startswith("#"):
                self.links.add(value[1:])
        if tag not in VOID:
            self.stack.append(tag)

    def handle_endtag(self, tag):
        if not self.stack or self.stack[-1] != tag:
            self.problem(f"</{tag}> closes {self.stack[-1] if self.stack else 'nothing'}")
            if tag in self.stack:
                while self.stack.pop() != tag:
                    pass
            return
        self.stack.pop()

    def handle_data(self, data):
        if re.search(r"[<>&]", data):
            self.problem(f"bare markup character in text {data!r}")

    def handle_entityref(self, name):
        if name not in ("amp", "lt", "gt", "quot"):
            self.problem(f"unknown entity &{name};")

    def handle_charref(self, name):
        self.problem(f"character reference &#{name};")


def main():
    ansic, case = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        args = arguments(case, tmp)
        targets = [a for a in args if a.startswith("-target=")]
        rest = [a for a in args if not a.startswith("-target=")]
        target = targets[-1] if targets else "-target=symbolic"
        if target in ("-target=symbolic", "-target=symbolic/irix"):
            a = masked(run(ansic, case, ["-target=symbolic"] + rest, tmp))
            b = masked(run(ansic, case, ["-target=symbolic/irix"] + rest, tmp))
            if a != b:
                failures.append("symbolic and symbolic/irix differ")
        if "-html" not in rest:
            rest = rest + ["-html"]
        out, _, _ = run(ansic, case, [target] + rest, tmp)
    page = Page()
    page.feed(out.decode("latin-1"))
    page.close()
    if page.stack:
        page.problem("unclosed " + " ".join(f"<{t}>" for t in page.stack))
    for n in sorted(page.links - page.names, key=int):
        page.problem(f'link to #{n} without an anchor named "{n}"')
    failures += page.problems
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
