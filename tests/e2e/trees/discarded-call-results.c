/* Calls functions with narrow, float and unsigned results and drops each result; x is left
   unchanged. */
unsigned short us(int);
unsigned char uc(void);
float ff(void);
unsigned uf(void);
int x;
void f(void)
{
    us(1);
    uc();
    ff();
    (char)uf();
    (char)x;
}
