int a;

int b; /* ends in a star *