/* Returns ten times x for 1, 2, 3 and 5, otherwise 0. */
int sw(int x)
{
    switch (x) {
    case 1: return 10;
    case 2: return 20;
    case 3: return 30;
    case 5: return 50;
    }
    return 0;
}
