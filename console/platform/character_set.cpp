// The tables of a character set, built once from the code page's characters.
#include "console/platform/character_set.h"

#include "console/platform/cp866.h"

constexpr CharacterSet CharacterSet::BuildUtf8() {
  CharacterSet s;
  s.utf8_ = true;
  for (int b = 0; b < 256; ++b) {
    char utf8[3] = {};
    const int length = Cp866ToUtf8(b == 0 ? ' ' : static_cast<unsigned char>(b), utf8);
    Set(s.shows_[b], std::string_view(utf8, static_cast<std::size_t>(length)));
  }
  return s;
}

const CharacterSet& CharacterSet::Utf8() {
  // Read-only data of the program: a start runs no code for it.
  static constexpr CharacterSet set = BuildUtf8();
  return set;
}

CharacterSet::CharacterSet(Converter convert, void* convertContext, Reader read, void* readContext)
    : read_(read), readContext_(readContext) {
  for (int b = 0; b < 256; ++b) {
    const std::string_view utf8 = Utf8().Shows(static_cast<unsigned char>(b));
    if (utf8.size() == 1) {
      Set(shows_[b], utf8);  // ASCII is the same in every set here
      continue;
    }
    std::string converted;
    const bool has = convert(convertContext, utf8, converted) && Showable(converted);
    Set(shows_[b], has ? converted : "?");
  }
}

bool CharacterSet::Showable(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > MaxBytes) return false;
  for (char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

CharacterSet::Typed CharacterSet::Read(const unsigned char* bytes, std::size_t n,
                                       char32_t& codePoint) const {
  if (utf8_) return ReadUtf8(bytes, n, codePoint);
  return read_ ? read_(readContext_, bytes, n, codePoint) : Typed::None;
}

// A lead byte tells the length; an overlong form, a surrogate or a code point past U+10FFFF
// is no character, found once the form is whole.
CharacterSet::Typed CharacterSet::ReadUtf8(const unsigned char* bytes, std::size_t n,
                                           char32_t& codePoint) {
  const unsigned char lead = bytes[0];
  std::size_t length = 0;
  char32_t value = 0, minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1Fu, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0Fu, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07u, minimum = 0x10000;
  } else {
    return Typed::None;
  }
  for (std::size_t i = 1; i < n; ++i) {
    if ((bytes[i] & 0xC0) != 0x80 || i >= length) return Typed::None;
    value = value << 6 | (bytes[i] & 0x3Fu);
  }
  if (n < length) return Typed::Start;
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return Typed::None;
  codePoint = value;
  return Typed::Character;
}
