// Short strings: every operation keeps to 255 bytes.
#include "textio/shortstring.h"

#include <algorithm>
#include <cstring>

void ShortString::Assign(std::string_view text) {
  // Emptying the string first gives Append the full 255 bytes of room.
  length_ = 0;
  Append(text);
}

void ShortString::SetLength(int length) {
  // Only the length changes: bytes uncovered by growing keep whatever chars_ held there.
  length_ = static_cast<std::uint8_t>(std::clamp(length, 0, MaxLength));
}

void ShortString::Append(unsigned char c) {
  if (length_ < MaxLength) chars_[length_++] = c;
}

void ShortString::Append(std::string_view text) {
  // With 250 bytes held and 10 given, n is 5 and the other 5 are dropped.
  const int n = std::min<int>(static_cast<int>(text.size()), MaxLength - length_);
  std::memcpy(chars_ + length_, text.data(), static_cast<std::size_t>(n));
  length_ = static_cast<std::uint8_t>(length_ + n);
}

void ShortString::Insert(std::string_view text, int pos) {
  // Positions count from 1; length_ + 1 inserts at the end.
  pos = std::clamp(pos, 1, length_ + 1);
  const int n = static_cast<int>(std::min<std::size_t>(text.size(), MaxLength));
  const int tail = length_ - (pos - 1);
  // What would pass 255 bytes falls off the end: first the tail, then the inserted text.
  const int keptTail = std::max(0, std::min(tail, MaxLength - (pos - 1) - n));
  // The tail must move before the text is copied over its old place, and the two ranges may
  // overlap. Inserting 10 bytes at 11 into 250 keeps 235 of the 240 tail bytes, giving 10 + 10 +
  // 235 = 255.
  std::memmove(chars_ + pos - 1 + n, chars_ + pos - 1, static_cast<std::size_t>(keptTail));
  const int keptText = std::min(n, MaxLength - (pos - 1));
  std::memcpy(chars_ + pos - 1, text.data(), static_cast<std::size_t>(keptText));
  length_ = static_cast<std::uint8_t>(pos - 1 + keptText + keptTail);
}

void ShortString::Delete(int pos, int count) {
  // Unlike Insert, a position outside the string is not clamped: nothing is deleted.
  if (pos < 1 || pos > length_ || count <= 0) return;
  count = std::min(count, length_ - pos + 1);
  std::memmove(chars_ + pos - 1, chars_ + pos - 1 + count,
               static_cast<std::size_t>(length_ - (pos - 1) - count));
  length_ = static_cast<std::uint8_t>(length_ - count);
}

int ShortString::Pos(unsigned char c) const {
  const void* p = std::memchr(chars_, c, length_);
  // The pointer difference counts from 0, hence the + 1, which leaves 0 free to mean not found.
  return p ? static_cast<int>(static_cast<const unsigned char*>(p) - chars_) + 1 : 0;
}
