/* Reads a member directly from a returned structure, without naming a variable. */
struct S { int a; };
struct S f(void);
int g(void)
{
    return f().a;
}
