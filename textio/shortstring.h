// A short string: at most 255 single-byte characters with a length byte.
// Positions count from 1; every operation cuts what would pass 255 bytes.
#pragma once

#include <cstdint>
#include <string_view>

class ShortString {
 public:
  static constexpr int MaxLength = 255;

  ShortString() = default;
  ShortString(std::string_view text) { Assign(text); }  // NOLINT: texts convert implicitly

  int Length() const { return length_; }
  const unsigned char* Data() const { return chars_; }
  std::string_view View() const { return {reinterpret_cast<const char*>(chars_), length_}; }

  // 1-based access; positions outside 1..255 are the caller's fault.
  unsigned char& operator[](int pos) { return chars_[pos - 1]; }
  unsigned char operator[](int pos) const { return chars_[pos - 1]; }

  void Assign(std::string_view text);
  // Length beyond 255 is cut to 255; bytes that become visible are left as they were.
  void SetLength(int length);
  void Append(unsigned char c);
  void Append(std::string_view text);
  void Append(const ShortString& text) { Append(text.View()); }
  // Inserts before position pos (pos above the length appends; below 1 counts as 1).
  void Insert(std::string_view text, int pos);
  void Insert(unsigned char c, int pos) {
    Insert(std::string_view(reinterpret_cast<const char*>(&c), 1), pos);
  }
  // Deletes count characters from pos on; nothing when pos is outside the text.
  void Delete(int pos, int count);
  // Position of the first c, or 0.
  int Pos(unsigned char c) const;

  friend bool operator==(const ShortString& a, const ShortString& b) {
    return a.View() == b.View();
  }

 private:
  std::uint8_t length_ = 0;
  unsigned char chars_[MaxLength] = {};
};
