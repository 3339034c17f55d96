/* The floor for a whole run: a minimal C program that reads three numbers and writes the
   same bytes as the solver does for two real roots with piped input and output. */
#include <math.h>
#include <stdio.h>

int main(void) {
  double a, b, c;
  fputs("\xd0\x92\xd0\xb2\xd0\xb5\xd0\xb4\xd0\xb8\xd1\x82\xd0\xb5 \xd0\xba\xd0\xbe\xd1\x8d\xd1\x84\xd1\x84"
        "\xd0\xb8\xd1\x86\xd0\xb8\xd0\xb5\xd0\xbd\xd1\x82\xd1\x8b \xd0\x90,B \xd0\xb8 \xd0\xa1\r\n", stdout);
  if (scanf("%lf %lf %lf", &a, &b, &c) != 3) return 106;
  double d = b * b - a * 4 * c;
  fputs("\xd0\x9a\xd0\xbe\xd1\x80\xd0\xbd\xd0\xb8 \xd1\x83\xd1\x80\xd0\xb0\xd0\xb2\xd0\xbd\xd0\xb5\xd0\xbd"
        "\xd0\xb8\xd1\x8f:\r\n", stdout);
  printf("x1=%.4f\r\nx2=%.4f\r\n", (-b + sqrt(d)) / (a * 2), (-b - sqrt(d)) / (a * 2));
  for (int ch; (ch = getchar()) != EOF && ch != '\n';) {
  }
  fputs("\xd0\x9d\xd0\xb0\xd0\xb6\xd0\xbc\xd0\xb8\xd1\x82\xd0\xb5 ENTER\r\n", stdout);
  for (int ch; (ch = getchar()) != EOF && ch != '\n';) {
  }
  return 0;
}
