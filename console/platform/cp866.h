// Code page 866 as the console shows it: the Cyrillic letters, box drawing and symbols
// of bytes 128 to 255, the graphic characters of bytes 1 to 31 and 127, byte 0 a blank.
#pragma once

#include <optional>

// The character a cell byte shows.
char32_t Cp866ToUnicode(unsigned char byte);

// The UTF-8 form of the character a cell byte shows, at most 3 bytes; returns its length.
int Cp866ToUtf8(unsigned char byte, char out[3]);

// The byte that stands for a typed character, if code page 866 holds it. Code points
// below 128 are the ASCII bytes themselves; the graphic characters give bytes 1 to 31
// and 127.
std::optional<unsigned char> UnicodeToCp866(char32_t codePoint);
