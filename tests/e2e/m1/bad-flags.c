/* Holds one tentative int definition, which starts out as zero. */
int x;
