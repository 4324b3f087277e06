/* Defines a single int, visible to other translation units and initially zero. */
int x;
