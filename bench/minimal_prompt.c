/* The floor for the start on a terminal: a minimal C program that clears the screen,
   writes the prompt and waits for a key, as the solver's start does. */
#include <unistd.h>

int main(void) {
  static const char screen[] =
      "\x1b[H\x1b[2J"
      "\xd0\x92\xd0\xb2\xd0\xb5\xd0\xb4\xd0\xb8\xd1\x82\xd0\xb5 "
      "\xd0\xba\xd0\xbe\xd1\x8d\xd1\x84\xd1\x84"
      "\xd0\xb8\xd1\x86\xd0\xb8\xd0\xb5\xd0\xbd\xd1\x82\xd1\x8b \xd0\x90,B \xd0\xb8 \xd0\xa1\r\n";
  char key;
  if (write(1, screen, sizeof screen - 1) != (ssize_t)(sizeof screen - 1)) return 1;
  return read(0, &key, 1) == 1 ? 0 : 1;
}
