/* f has no arguments and no statements, so calling it changes nothing. */
void f(void) {}
