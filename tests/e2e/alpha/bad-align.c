/* One initialized int, enough to need a data item with an alignment. */
int x = 1;
