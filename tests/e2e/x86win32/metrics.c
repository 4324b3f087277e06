/* Defines three initialised globals, two of long long type and one long double. */
long long a = -5;
unsigned long long b = 7;
long double c = 1;
