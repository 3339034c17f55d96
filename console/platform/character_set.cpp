// The tables of a character set, built once from the code page's characters.
#include "console/platform/character_set.h"

#include <cstring>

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

CharacterSet::CharacterSet(Converter convert, void* context) {
  for (int b = 0; b < 256; ++b) {
    const std::string_view utf8 = Utf8().Shows(static_cast<unsigned char>(b));
    if (utf8.size() == 1) {
      Set(shows_[b], utf8);  // ASCII is the same in every set here
      continue;
    }
    std::string converted;
    const bool has = convert(context, utf8, converted) && Showable(converted);
    Set(shows_[b], has ? converted : "?");
    typeable_[b] = has && static_cast<unsigned char>(converted[0]) >= 0x80;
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
                                       unsigned char& cp866) const {
  Typed found = Typed::None;
  for (int b = 1; b < 256; ++b) {
    if (!typeable_[b]) continue;
    const Encoding& e = shows_[b];
    if (n > e.Length || std::memcmp(e.Bytes, bytes, n) != 0) continue;
    if (n == e.Length) {
      cp866 = static_cast<unsigned char>(b);
      return Typed::Character;
    }
    found = Typed::Start;
  }
  return found;
}
