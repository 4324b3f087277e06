/* Two function headers are followed by further declarators or an initializer, then h is declared
   at file scope. */
int f(a) a, b; { }
void g(int x) x = 1;
int h;
