/* A call at file scope (here in a sizeof operand) declares the function
   in the file-scope table itself, where it is imported once. */
int n = sizeof k(1);
