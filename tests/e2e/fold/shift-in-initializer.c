/* Shifts by 32 in an initializer, which must be a constant expression. */
int i = 1 << 32;
