// Bytes fed to a terminal decoder one at a time, and the key events it then holds.
#pragma once

#include <string>
#include <vector>

#include "console/platform/keyboard_side.h"

// Stands, in the bytes, for the wait for the rest of a sequence running out.
constexpr char Pause = '\xFF';

template <class Decoder>
std::vector<KeyEventRecord> Feed(Decoder& decoder, const std::string& bytes) {
  for (char c : bytes) {
    if (c == Pause) {
      decoder.Timeout();
    } else {
      decoder.Push(static_cast<unsigned char>(c));
    }
  }
  std::vector<KeyEventRecord> records;
  while (decoder.KeyCount() > 0) records.push_back(decoder.TakeKey());
  return records;
}
