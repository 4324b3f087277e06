/*
 * Uses characters special to HTML in a source name and a string.
 */
# 1 "a&<b>.c"
extern int ext;
int get(void) { return ext; }
char *msg = "<&>";
int twice(int n)
{
    if (n)
        goto done;
    n = get();
done:
    return n + n;
}
