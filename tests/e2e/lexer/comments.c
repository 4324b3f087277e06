/* one
   two */ int a $;
int b /* * / ** */ $;
/**/ int c /*/ still a comment
*/ $;
