/* Small data: initialized globals of 1 to 8 bytes (the default -G limit)
   go to .sdata, larger ones to .data; uninitialized ones are common, a
   static one local common; the limit is one option (see sdata-g*.args). */
char c = 1;
double d = 2.0;
int nine[3] = {9};
char sixteen[16] = "sixteen";
char seventeen[17] = "seventeen";
static short s = -2;
int bss;
static int lbss;
int *p = &lbss;
