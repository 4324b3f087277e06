int a; /* a comment
that never ends
