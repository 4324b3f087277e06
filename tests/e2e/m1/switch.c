/* Maps the consecutive cases 1 to 4 to tens, other values to 0. */
int sw(int i)
{
    switch (i) {
    case 1: return 10;
    case 2: return 20;
    case 3: return 30;
    case 4: return 40;
    }
    return 0;
}
