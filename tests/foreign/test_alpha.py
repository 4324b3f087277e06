#!/usr/bin/env python3
"""The alpha/osf rewrite, line by line."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from foreign import alpha, common  # noqa: E402


class AlphaRewriteTest(unittest.TestCase):
    def test_ecoff_sections_become_elf_sections(self):
        self.assertEqual(alpha.rewrite(".sdata\n.rdata\n.data\n"),
                         ".data\n.section .rodata\n.data\n" + common.STACK_NOTE + "\n")

    def test_line_records_lose_the_comma(self):
        self.assertEqual(alpha.rewrite('.file 2,"x.c"\n.loc 2,3\n'),
                         '.file 2 "x.c"\n.loc 2 3\n' + common.STACK_NOTE + "\n")

    def test_other_lines_stay(self):
        text = ".sdata_x:\nldq $1,.sdata\n.quad 1\n"
        self.assertEqual(alpha.rewrite(text), text + common.STACK_NOTE + "\n")


if __name__ == "__main__":
    unittest.main()
