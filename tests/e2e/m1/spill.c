/* Grouping the sums to the right can keep several products live at once. */
long a1, a2, a3, a4, a5, a6;
long f(long x) { return a1*x + (a2*x + (a3*x + (a4*x + (a5*x + a6*x)))); }
