/* Puts stray characters before semicolons, then ends with an ordinary declaration. */
int a $;
int b @;
int c `;
int d \;
int e #;
int f;
