// What a typed character gives on the console: its code page 866 byte, or "?" (63) for a
// character that the code page lacks, as the Windows console gives it. Characters that only
// change how the one before them looks give nothing.
#pragma once

#include <optional>

// Marks (combining accents, variation selectors), format characters (zero-width joiners and
// spaces, direction marks, the byte order mark, tags) and emoji skin tones.
bool IsUnseen(char32_t code);

// The byte of a typed character; nothing for an unseen one, a C1 control or no code point
// at all.
std::optional<unsigned char> TypedByte(char32_t code);

// Characters as they are typed in a row: besides the unseen ones, the character after a
// zero-width joiner and the second of two regional indicators (a flag) belong to the one
// before, which has given its byte already.
class TypedText {
 public:
  std::optional<unsigned char> Take(char32_t code);
  // Something other than a character came: what follows begins afresh.
  void Break() { joinNext_ = indicatorOpen_ = false; }

 private:
  bool joinNext_ = false;
  bool indicatorOpen_ = false;
};
