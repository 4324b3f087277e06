/* One int without an initializer, so a tentative definition and no code. */
int x;
