/* A double parameter is added to a constant that binary floating point holds exactly. */
double f(double a)
{
    return a + 2.5;
}
