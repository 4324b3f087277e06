/* Declares a variadic log and defines f, which ignores n and does nothing. */
int log(const char *, ...);
void f(int n)
{
}
