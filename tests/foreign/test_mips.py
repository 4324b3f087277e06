#!/usr/bin/env python3
"""The mips/irix rewrite, line by line."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from foreign import common, mips  # noqa: E402


class MipsRewriteTest(unittest.TestCase):
    def test_pair_moves_become_two_moves_high_word_first(self):
        self.assertEqual(mips.rewrite("mfc1.d $6,$f12\nmtc1.d $4,$f2\n"),
                         "mfc1 $6,$f13\nmfc1 $7,$f12\nmtc1 $4,$f3\nmtc1 $5,$f2\n"
                         + common.STACK_NOTE + "\n")

    def test_line_records_lose_the_comma(self):
        self.assertEqual(mips.rewrite('.file 2,"a, b.c"\n.loc 2,17\n'),
                         '.file 2 "a, b.c"\n.loc 2 17\n' + common.STACK_NOTE + "\n")

    def test_other_lines_stay(self):
        text = "mfc1 $2,$f0\nmov.d $f0,$f12\n.word 1,2\nlw $4,16($sp)\n"
        self.assertEqual(mips.rewrite(text), text + common.STACK_NOTE + "\n")


if __name__ == "__main__":
    unittest.main()
