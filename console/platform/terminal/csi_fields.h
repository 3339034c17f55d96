// The fields of one CSI sequence in the form the kitty keyboard protocol and the
// terminals' answers use: an optional private marker, fields separated by ';', each of
// parts separated by ':', and a final byte. The parser keeps no buffer and allocates
// nothing, so the signal path may use it too.
#pragma once

#include <cstdint>

struct CsiFields {
  static constexpr int MaxFields = 3, MaxParts = 3;
  // Values are capped here: past every key number and code point, so a huge one is
  // an unknown one.
  static constexpr std::uint32_t Cap = 0x110000;

  char Marker = 0;  // '<', '=', '>' or '?' before the parameters; 0 without
  char Final = 0;
  std::uint32_t Value[MaxFields][MaxParts] = {};  // 0 where empty or absent
  int FieldCount = 0;     // fields begun, all of them counted; only MaxFields are kept
  bool Unusable = false;  // an intermediate byte, or a marker after the parameters
};

class CsiParser {
 public:
  enum class Step { More, Done, Broken };

  // Starts a sequence; the bytes after ESC [ follow.
  void Start();
  // More: the sequence goes on. Done: the byte was its final byte, Fields() holds it.
  // Broken: the byte cannot be part of a sequence; the sequence is dropped and the
  // byte is the caller's to take as it would outside one.
  Step Push(unsigned char byte);
  const CsiFields& Fields() const { return fields_; }

 private:
  CsiFields fields_;
  int part_ = 0;        // part of the current field
  bool begun_ = false;  // any parameter byte seen
};
