/* Character constants of two characters, narrow and wide, beside ordinary single ones. */
int a = 'ab';
int b = L'ab';
int c = 'a', d = L'a';
