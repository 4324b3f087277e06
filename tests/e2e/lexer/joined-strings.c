char a[] = "abc"   "def"
  "ghi";
short c[] = L"a" L"b"
  L"c";
short d[] = L"a" "b";
char e[] = "x\
y";
int f $;
