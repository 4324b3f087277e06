/* Defines a lone global int and no function; its starting value is zero. */
int x;
