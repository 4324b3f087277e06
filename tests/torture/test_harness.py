#!/usr/bin/env python3
"""Checks run_torture.py on a small tarball of its own.

The tarball has the suite's layout and four tests: one that exits 0, one
that exits 1, one that exits 2 and one that does not compile.  A stand-in for ansic compiles with
gcc -m32 -S, so the harness's verdicts can be checked without the real
suite or a finished code generator.  Skipped (77) without gcc -m32.
"""
import os
import subprocess
import sys
import tarfile
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import run_torture  # noqa: E402

FAKE_ANSIC = """#!/bin/sh
# ansic -target=T [input output]: gcc -S stands in for x86/linux, and the
# cross gcc for alpha/osf and for sparc/sun (with its leading underscores).
target=${1#-target=}
case $target in
  x86/linux) cc="gcc -m32" ;;
  alpha/osf) cc="alpha-linux-gnu-gcc-12" ;;
  sparc/sun) cc="sparc64-linux-gnu-gcc-12 -m32 -fno-pic -fleading-underscore" ;;
  *) echo "ansic: no stand-in for $target" >&2
     exit 1 ;;
esac
[ $# -lt 3 ] && exit 0
exec $cc -S -x cpp-output -o "$3" "$2"
"""

TESTS = {
    "pass.c": "int main(void) { return 0; }\n",
    "fail.c": "int main(void) { return 1; }\n",
    "other.c": "int main(void) { return 2; }\n",
    "bad.c": "int main(void) { return }\n",
}


class CTextTest(unittest.TestCase):
    def test_system_lines_only_are_rewritten(self):
        text = ('# 1 "t.c"\n'
                '# 1 "/usr/include/x.h" 1 3 4\n'
                'typedef long long int __q; typedef float _Float32; typedef double _Float32x;\n'
                'typedef unsigned long  long __u; long longer;\n'
                '# 3 "t.c" 2\n'
                'long long x; _Float32 y;\n')
        self.assertEqual(run_torture.c89_text(text),
                         '# 1 "t.c"\n'
                         '# 1 "/usr/include/x.h" 1 3 4\n'
                         'typedef long int __q; typedef float __ansic_Float32; '
                         'typedef double __ansic_Float32x;\n'
                         'typedef unsigned long __u; long longer;\n'
                         '# 3 "t.c" 2\n'
                         'long long x; _Float32 y;\n')

    def test_form_feeds_and_high_bytes_stay(self):
        text = 'int a;\f\n# 2 "t.c"\nchar *s = "\xe9\x85";\n'
        self.assertEqual(run_torture.c89_text(text), text)


class HarnessTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        root = self.tmp.name
        suite = os.path.join(root, "gcc-x", run_torture.SUITE)
        os.makedirs(suite)
        for name, text in TESTS.items():
            with open(os.path.join(suite, name), "w") as f:
                f.write(text)
        self.tarball = os.path.join(root, "gcc.tar.xz")
        with tarfile.open(self.tarball, "w:xz") as tar:
            tar.add(os.path.join(root, "gcc-x"), arcname="gcc-x")
        self.ansic = os.path.join(root, "ansic")
        with open(self.ansic, "w") as f:
            f.write(FAKE_ANSIC)
        os.chmod(self.ansic, 0o755)

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, name, text):
        path = os.path.join(self.tmp.name, name)
        with open(path, "w") as f:
            f.write(text)
        return path

    def run_harness(self, names, known, *extra, tarball=None):
        listed = self.write("list.txt", "".join(n + "\n" for n in names))
        known_path = self.write("known.txt", "# name reason\n" + known)
        run = subprocess.run(
            [sys.executable, os.path.join(HERE, "run_torture.py"), "--ansic", self.ansic,
             "--work", os.path.join(self.tmp.name, "work"), "--tarball",
             tarball or self.tarball, "--list", listed, "--known-failures", known_path,
             *extra], capture_output=True, text=True, timeout=300)
        return run.returncode, run.stdout

    def test_listed_failures_pass_the_run(self):
        status, out = self.run_harness(["pass.c", "other.c"], "other.c exits 2\n")
        self.assertEqual(status, 0, out)
        self.assertIn("known other.c (run): exits 2", out)
        self.assertRegex(out, r"(?m)^1 passed, 1 failed$")

    def test_unlisted_failure_fails_the_run(self):
        status, out = self.run_harness(["pass.c", "fail.c", "other.c"], "other.c exits 2\n")
        self.assertEqual(status, 1, out)
        self.assertIn("FAIL fail.c (run): exit status 1", out)
        self.assertRegex(out, r"(?m)^1 passed, 2 failed$")

    def test_listed_test_that_passes_fails_the_run(self):
        status, out = self.run_harness(["pass.c", "other.c"],
                                       "other.c exits 2\npass.c said to fail\n")
        self.assertEqual(status, 1, out)
        self.assertIn("PASS pass.c: listed as a known failure", out)

    def test_extraction_is_reused(self):
        self.run_harness(["pass.c"], "")
        os.remove(os.path.join(self.tmp.name, "work", "src", "pass.c"))
        status, out = self.run_harness(["pass.c"], "")
        self.assertEqual(status, 1, out)
        self.assertIn("FAIL pass.c (missing)", out)

    def test_compile_failure_and_named_subset(self):
        status, out = self.run_harness(["pass.c", "bad.c", "fail.c"], "", "pass.c", "bad.c")
        self.assertEqual(status, 1, out)
        self.assertIn("FAIL bad.c (compile): exit status 1", out)
        self.assertRegex(out, r"(?m)^1 passed, 1 failed$")
        status, out = self.run_harness(["pass.c", "fail.c"], "", "pass.c")
        self.assertEqual(status, 0, out)
        self.assertRegex(out, r"(?m)^1 passed, 0 failed$")

    def test_skips(self):
        status, out = self.run_harness(["pass.c"], "", tarball="/nonexistent/gcc.tar.xz")
        self.assertEqual(status, 77, out)

    def test_foreign_targets(self):
        # The same verdicts through a foreign target's steps: the rewrite,
        # the cross assembler and linker (and for sparc/sun the renamed
        # symbols) and qemu.
        for target in ("alpha/osf", "sparc/sun"):
            t = run_torture.harness.TARGETS[target]
            if run_torture.harness.tools_missing(t):
                continue
            with self.subTest(target=target):
                status, out = self.run_harness(["pass.c", "other.c", "fail.c"],
                                               "other.c exits 2\n", f"--target={target}",
                                               "pass.c", "other.c")
                self.assertEqual(status, 0, out)
                self.assertIn("known other.c (run): exits 2", out)
                self.assertRegex(out, r"(?m)^1 passed, 1 failed$")

    def test_bad_lists_are_refused(self):
        status, out = self.run_harness(["pass.c"], "pass.c\n")
        self.assertEqual(status, 2, out)
        self.assertIn("has no reason", out)
        status, out = self.run_harness(["pass.c"], "gone.c was removed\n")
        self.assertEqual(status, 2, out)
        self.assertIn("`gone.c' is not in", out)


if __name__ == "__main__":
    with tempfile.TemporaryDirectory() as probe:
        if not run_torture.gcc_m32_works(probe):
            print("torture harness: skipped: gcc -m32 -no-pie cannot build a program")
            sys.exit(77)
    unittest.main()
