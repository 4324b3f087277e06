/* One declaration, then a lone $ on the next line. */
int x;
$
