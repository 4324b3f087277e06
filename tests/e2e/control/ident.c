/*
 * Ident lines with a quoted string, with loose text and with a longer word, ahead of one
 * declaration.
 */
#ident "version 1"
# ident anything at all $ @
#identity
int a $;
