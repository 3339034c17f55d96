// The character set a terminal or a stream shows text in. For every code page 866 byte
// it holds the bytes that show the byte's character in the set, a "?" where the set lacks
// the character (never a byte that a terminal takes for a control), and the way back for
// typed characters. UTF-8 is the set of the C and POSIX locales and of any locale that
// names no other.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CharacterSet {
 public:
  static constexpr std::size_t MaxBytes = 4;

  // Puts the set's bytes for one character, given in UTF-8, into converted; false when
  // the set has no such character.
  using Converter = bool (*)(void* context, std::string_view utf8, std::string& converted);

  // UTF-8, from the code page's own table, built when the program is compiled.
  static const CharacterSet& Utf8();
  // Another set, each character converted once, here.
  CharacterSet(Converter convert, void* context);

  bool IsUtf8() const { return utf8_; }

  // The bytes that show the character of cell byte b (byte 0 shows a blank).
  std::string_view Shows(unsigned char b) const {
    const Encoding& e = shows_[b];
    return {e.Bytes, e.Length};
  }

  // How bytes typed in the set so far stand: the whole form of the character of a code
  // page 866 byte, the start of one, or neither. Not for ASCII bytes or for UTF-8, which
  // the key decoder reads by its own structure.
  enum class Typed { None, Start, Character };
  Typed Read(const unsigned char* bytes, std::size_t n, unsigned char& cp866) const;

 private:
  struct Encoding {
    char Bytes[MaxBytes];
    std::uint8_t Length;
  };
  constexpr CharacterSet() = default;
  static constexpr CharacterSet BuildUtf8();
  static constexpr void Set(Encoding& e, std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) e.Bytes[i] = bytes[i];
    e.Length = static_cast<std::uint8_t>(bytes.size());
  }
  // Whether the bytes can show a character: not empty, not too long, and no control byte.
  static bool Showable(std::string_view bytes);

  std::array<Encoding, 256> shows_{};
  std::array<bool, 256> typeable_{};  // the character of the byte can be typed in the set
  bool utf8_ = false;
};
