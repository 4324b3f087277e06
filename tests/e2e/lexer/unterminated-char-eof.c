int a;
int c = 'x