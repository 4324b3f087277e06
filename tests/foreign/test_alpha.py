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

    def test_line_records_lose_the_comma_and_each_file_gets_its_number(self):
        # GNU as keeps one file a number: a second file under number 2 fails.
        self.assertEqual(alpha.rewrite('.file 2,"x.c"\n.loc 2,3\n.file 2,"y.h"\n.loc 2,9\n'),
                         '.file 1 "x.c"\n.loc 1 3\n.file 2 "y.h"\n.loc 2 9\n' +
                         common.STACK_NOTE + "\n")

    def test_memory_operands_get_a_displacement(self):
        cases = [("ldb $1,($2)", "ldb $1,0($2)"), ("stq $31,($sp)", "stq $31,0($sp)"),
                 ("ldt $f2,($27)", "ldt $f2,0($27)"), ("uldq $16,0($1)", "uldq $16,0($1)"),
                 ("jmp ($27)", "jmp ($27)"), ("jsr $26,($27)", "jsr $26,($27)"),
                 ("lda $1,($2)", "lda $1,0($2)")]
        for line, want in cases:
            self.assertEqual(alpha.rewrite_line(line), want)

    def test_literals_beyond_a_byte_go_through_at(self):
        def at(op, a, lit, c):
            return [".set noat", f"ldiq $28,{lit}", f"{op} {a},$28,{c}", ".set at"]
        cases = [("addq $1,-8,$1", at("addq", "$1", "-8", "$1")),
                 ("and $9,(1<<(8*2))-1,$27", at("and", "$9", "(1<<(8*2))-1", "$27")),
                 ("sll $1,8*(8-4),$2", at("sll", "$1", "8*(8-4)", "$2")),
                 ("addl $1,256,$2", at("addl", "$1", "256", "$2")),
                 ("divlu $13,10,$27", at("divlu", "$13", "10", "$27")),
                 ("addl $1,255,$2", "addl $1,255,$2"), ("zap $1,240,$1", "zap $1,240,$1"),
                 ("cmplt $1,$25,$23", "cmplt $1,$25,$23"), ("divl $1,$2,$3", "divl $1,$2,$3"),
                 ("lda $1,-8($2)", "lda $1,-8($2)")]
        for line, want in cases:
            self.assertEqual(alpha.rewrite_line(line), want)

    def test_other_lines_stay(self):
        text = ".sdata_x:\nldq $1,.sdata\n.quad 1\n"
        self.assertEqual(alpha.rewrite(text), text + common.STACK_NOTE + "\n")


if __name__ == "__main__":
    unittest.main()
