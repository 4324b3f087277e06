char a[] = "abc"   "def"
  "ghi";
unsigned short c[] = L"a" L"b"
  L"c";
unsigned short d[] = L"a" "b";
char e[] = "x\
y";
int f $;
