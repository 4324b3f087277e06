/* Number tokens with unusual tails; 0x1e+1 is one token, but 0x1e + 1 is a sum. */
int a = 123abc;
int b = 0x1e+1;
int c = 1uu;
long d = 12LL;
int e = 0x1.5;
int f = 089abc;
int g = 0x1e + 1, h = 1ul, i = 1Lu, j = 0XaBu;
