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

  // How bytes typed in the set so far stand: a whole character (its code point), the start
  // of one, or no character at all.
  enum class Typed { None, Start, Character };
  using Reader = Typed (*)(void* context, const unsigned char* bytes, std::size_t n,
                           char32_t& codePoint);

  // UTF-8, from the code page's own table, built when the program is compiled.
  static const CharacterSet& Utf8();
  // Another set: the code page's characters converted once, here, and typed bytes read by
  // the set's reader.
  CharacterSet(Converter convert, void* convertContext, Reader read, void* readContext);

  bool IsUtf8() const { return utf8_; }

  // The bytes that show the character of cell byte b (byte 0 shows a blank).
  std::string_view Shows(unsigned char b) const {
    const Encoding& e = shows_[b];
    return {e.Bytes, e.Length};
  }

  // The bytes typed so far, which begin with a byte from 0x80 up (ASCII bytes are ASCII in
  // every set here): UTF-8 by its own structure, another set by its reader.
  Typed Read(const unsigned char* bytes, std::size_t n, char32_t& codePoint) const;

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

  static Typed ReadUtf8(const unsigned char* bytes, std::size_t n, char32_t& codePoint);

  std::array<Encoding, 256> shows_{};
  Reader read_ = nullptr;
  void* readContext_ = nullptr;
  bool utf8_ = false;
};
