// The write items: a string in a field, a real number, an unsigned number and the line end.
// Each does nothing at all while an I/O result is pending.
#include "textio/write.h"

#include "textio/str_real.h"

namespace {

// Only a channel open for output takes bytes: 105 for an input channel, 103 for any other mode.
bool OpenForWriting(TextRec& t) {
  if (t.Mode == ModeOutput) return true;
  InOutRes = t.Mode == ModeInput ? 105 : 103;
  return false;
}

}  // namespace

void WriteString(std::int32_t width, TextRec& t, const ShortString& text) {
  if (InOutRes != 0 || !OpenForWriting(t)) return;
  if (text.Length() < width) WriteBlanks(t, width - text.Length());
  WriteBuffer(t, text.Data(), text.Length());
}

void WriteReal(std::int32_t realType, std::int32_t decimals, std::int32_t width, TextRec& t,
               Extended value) {
  if (InOutRes != 0) return;
  WriteString(width, t, Str_Real(width, decimals, value, realType));
}

void WriteUnsigned(std::int32_t width, TextRec& t, std::uint32_t value) {
  if (InOutRes != 0) return;
  unsigned char digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<unsigned char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  ShortString text;
  while (count > 0) text.Append(digits[--count]);
  WriteString(width, t, text);
}

void WriteLineEnd(TextRec& t) {
  if (InOutRes != 0 || !OpenForWriting(t)) return;
  WriteBuffer(t, t.LineEnd.Chars, t.LineEnd.Length);
  if (t.FlushFunc != nullptr) t.FlushFunc(t);
}
