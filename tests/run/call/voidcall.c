/* Values that live in registers across a void call: the address on the
   left is computed before the call from temporaries that the arguments
   share, and six of them fill every register, eax included; the callee
   leaves its own values in eax, ecx and edx. */
int printf(const char *, ...);

int arr[64];
int sink;

void v(int a, int b, int c, int d, int e, int f) {
    sink = a * 1000 + b * 100 + c / d + e * f;
}

void w(void) { sink = sink / 7 + sink % 7; }

int main(void) {
    int x1 = 1, x2 = 2, x3 = 3, x4 = 4, x5 = 5, x6 = 6, k;
    *(arr + x1 + x2 + x3 + x4 + x5 + x6) = (v(x1, x2, x3, x4, x5, x6), 7);
    *(arr + x6 - x1 + x5 - x2 + x4 - x3) = (v(x6, x5, x4, x3, x2, x1), w(), 8);
    for (k = 0; k < 64; k++)
        if (arr[k])
            printf("arr[%d] = %d\n", k, arr[k]);
    printf("%d\n", sink);
    return 0;
}
