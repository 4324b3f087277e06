/* A small unit with deliberate mistakes: ansic reports each one with its
   line and exits with status 1. */
int count = 0x;
char *name = "unterminated;
int $dollar;
