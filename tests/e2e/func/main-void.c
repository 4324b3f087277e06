/* Defines main with a void result instead of the standard int. */
void main(void)
{
}
