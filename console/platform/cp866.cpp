// The way back from a typed character to its code page 866 byte.
#include "console/platform/cp866.h"

std::optional<unsigned char> UnicodeToCp866(char32_t codePoint) {
  if (codePoint < 0x80) return static_cast<unsigned char>(codePoint);
  for (int b = 1; b < 256; ++b) {
    if (cp866::Table[b] == codePoint && (b < 32 || b >= 127)) return static_cast<unsigned char>(b);
  }
  return std::nullopt;
}
