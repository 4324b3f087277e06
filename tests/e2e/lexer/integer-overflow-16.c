/* Writes constants on both sides of 65535, the 16-bit unsigned maximum. */
unsigned long a = 65535;
unsigned long b = 65536;
unsigned long c = 0x10000;
unsigned long d = 65535ul, e = 0177777;
