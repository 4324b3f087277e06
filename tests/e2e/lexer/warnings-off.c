/* Constants beyond 32 bits, then 4294967295 in several bases and suffixes, the largest 32-bit
   value. */
unsigned long a = 4294967296;
unsigned long b = 0x100000000;
unsigned long c = 040000000000;
unsigned long d = 99999999999999999999;
unsigned e = 4294967296u;
unsigned long f = 4294967296L;
unsigned long g = 4294967295, h = 0xffffffff, i = 037777777777, j = 4294967295ul;
