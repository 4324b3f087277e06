#!/usr/bin/env python3
"""The sparc/sun and sparc/solaris rewrite, line by line."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from foreign import common, sparc  # noqa: E402


class SparcRewriteTest(unittest.TestCase):
    def test_lines_stay_and_the_note_follows(self):
        text = ('.seg "text"\nsave %sp,-96,%sp\n.common y,4,4\n.local z\n'
                '.align 4; L2:.word 0\n')
        self.assertEqual(sparc.rewrite(text), text + common.STACK_NOTE + "\n")

    def test_sun_common_takes_the_alignment_before_it(self):
        self.assertEqual(sparc.rewrite('.seg "bss"\n.align 8\n.common _d,8\n.align 1\n.common _c,3\n'),
                         '.seg "bss"\n.align 8\n.common _d,8,8\n.align 1\n.common _c,3,1\n'
                         + common.STACK_NOTE + "\n")

    def test_sun_reserve_names_its_segment(self):
        self.assertEqual(sparc.rewrite(".align 4\n.reserve _z,12\n"),
                         '.align 4\n.reserve _z,12,"bss",4\n' + common.STACK_NOTE + "\n")


if __name__ == "__main__":
    unittest.main()
