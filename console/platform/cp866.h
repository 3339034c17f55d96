// Code page 866 as the console shows it: the Cyrillic letters, box drawing and symbols
// of bytes 128 to 255, the graphic characters of bytes 1 to 31 and 127, byte 0 a blank.
#pragma once

#include <array>
#include <optional>

namespace cp866 {
constexpr std::array<char32_t, 256> MakeTable() {
  // Bytes 0 to 31 show these graphic characters; byte 0 is blank.
  constexpr char32_t glyphs[32] = {
      U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
      U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
      U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
      U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};
  // Bytes 176 to 223: shades, box drawing and blocks.
  constexpr char32_t boxes[48] = {
      U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
      U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
      U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
      U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
      U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
      U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580'};
  // Bytes 240 to 255: the Ukrainian and Belarusian letters and symbols.
  constexpr char32_t tail[16] = {U'\u0401', U'\u0451', U'\u0404', U'\u0454', U'\u0407', U'\u0457',
                                 U'\u040E', U'\u045E', U'\u00B0', U'\u2219', U'\u00B7', U'\u221A',
                                 U'\u2116', U'\u00A4', U'\u25A0', U'\u00A0'};
  std::array<char32_t, 256> table{};
  for (int b = 0; b < 32; ++b) table[b] = glyphs[b];
  for (int b = 32; b < 127; ++b) table[b] = static_cast<char32_t>(b);
  table[127] = U'\u2302';
  for (int b = 128; b < 176; ++b) table[b] = static_cast<char32_t>(0x0410 + b - 128);  // А to п
  for (int b = 176; b < 224; ++b) table[b] = boxes[b - 176];
  for (int b = 224; b < 240; ++b) table[b] = static_cast<char32_t>(0x0440 + b - 224);  // р to я
  for (int b = 240; b < 256; ++b) table[b] = tail[b - 240];
  return table;
}

inline constexpr std::array<char32_t, 256> Table = MakeTable();
}  // namespace cp866

// The character a cell byte shows.
constexpr char32_t Cp866ToUnicode(unsigned char byte) { return cp866::Table[byte]; }

// The UTF-8 form of the character a cell byte shows, at most 3 bytes; returns its length.
constexpr int Cp866ToUtf8(unsigned char byte, char out[3]) {
  const char32_t c = cp866::Table[byte];
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  out[0] = static_cast<char>(0xE0 | (c >> 12));
  out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (c & 0x3F));
  return 3;
}

// The byte that stands for a typed character, if code page 866 holds it. Code points
// below 128 are the ASCII bytes themselves; the graphic characters give bytes 1 to 31
// and 127.
std::optional<unsigned char> UnicodeToCp866(char32_t codePoint);
