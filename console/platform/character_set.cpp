// The tables of a character set, built once from the code page's characters.
#include "console/platform/character_set.h"

#include <cstring>

#include "console/platform/cp866.h"

namespace {
// The character that cell byte b shows, in UTF-8.
std::string Utf8Of(unsigned char b) {
  char utf8[3];
  return std::string(utf8, static_cast<std::size_t>(Cp866ToUtf8(b == 0 ? ' ' : b, utf8)));
}
}  // namespace

const CharacterSet& CharacterSet::Utf8() {
  static const CharacterSet set = [] {
    CharacterSet s;
    s.utf8_ = true;
    for (int b = 0; b < 256; ++b) Set(s.shows_[b], Utf8Of(static_cast<unsigned char>(b)));
    return s;
  }();
  return set;
}

CharacterSet::CharacterSet(Converter convert, void* context) {
  for (int b = 0; b < 256; ++b) {
    const std::string utf8 = Utf8Of(static_cast<unsigned char>(b));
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

void CharacterSet::Set(Encoding& e, std::string_view bytes) {
  std::memcpy(e.Bytes, bytes.data(), bytes.size());
  e.Length = static_cast<std::uint8_t>(bytes.size());
}

bool CharacterSet::Showable(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > MaxBytes) return false;
  for (char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

CharacterSet::Typed CharacterSet::Read(const unsigned char* bytes, std::size_t n, unsigned char& cp866) const {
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
