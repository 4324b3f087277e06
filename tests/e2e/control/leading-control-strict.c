/* A #define is the very first line, ahead of any declaration. */
#define X 1
int a $;
