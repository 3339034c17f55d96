// Code page 866: the characters the bytes show, their UTF-8, and typed characters back.
#include "console/platform/cp866.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// The count that Cp866ToUtf8 returns sets the string's length, so out needs no terminator. Three
// bytes are enough here: A takes one, А (U+0410) two and ☺ (U+263A) three.
std::string Utf8Of(unsigned char byte) {
  char out[3];
  return std::string(out, static_cast<std::size_t>(Cp866ToUtf8(byte, out)));
}

struct Shown {
  unsigned char Byte;
  const char* Utf8;
};

TEST(Cp866, BytesShowTheirCharactersInUtf8) {
  const Shown cases[] = {
      {0, " "},    {1, "☺"},         {2, "☻"},    {3, "♥"},    {4, "♦"},    {5, "♣"},
      {6, "♠"},    {7, "•"},         {8, "◘"},    {9, "○"},    {10, "◙"},   {11, "♂"},
      {12, "♀"},   {13, "♪"},        {14, "♫"},   {15, "☼"},   {16, "►"},   {17, "◄"},
      {18, "↕"},   {19, "‼"},        {20, "¶"},   {21, "§"},   {22, "▬"},   {23, "↨"},
      {24, "↑"},   {25, "↓"},        {26, "→"},   {27, "←"},   {28, "∟"},   {29, "↔"},
      {30, "▲"},   {31, "▼"},        {32, " "},   {'A', "A"},  {'~', "~"},  {127, "⌂"},
      {0x80, "А"}, {0x8F, "П"},      {0x9F, "Я"}, {0xA0, "а"}, {0xAF, "п"}, {0xB0, "░"},
      {0xB3, "│"}, {0xC4, "─"},      {0xC5, "┼"}, {0xCD, "═"}, {0xDB, "█"}, {0xDF, "▀"},
      {0xE0, "р"}, {0xEF, "я"},      {0xF0, "Ё"}, {0xF1, "ё"}, {0xF8, "°"}, {0xFC, "№"},
      {0xFE, "■"}, {0xFF, "\u00A0"},
  };
  for (const Shown& c : cases) EXPECT_EQ(Utf8Of(c.Byte), c.Utf8) << "byte " << int(c.Byte);
}

TEST(Cp866, EveryByteButZeroComesBackFromItsCharacter) {
  // Bytes 0 and 32 both show a blank, so the way back can give only one of them and the loop
  // starts at 1. Byte 255 still comes back, since its U+00A0 differs from U+0020.
  for (int b = 1; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    EXPECT_EQ(UnicodeToCp866(Cp866ToUnicode(byte)), byte) << "byte " << b;
  }
  // Byte 0 shows a blank, and a typed blank is byte 32.
  EXPECT_EQ(UnicodeToCp866(Cp866ToUnicode(0)), 32);
}

TEST(Cp866, CharactersOutsideTheCodePageHaveNoByte) {
  // U+00A1 borders on the U+00A0 of byte 255, and U+1F600 does not fit in 16 bits.
  for (char32_t c : {U'é', U'€', U'Ω', U'\u0490', U'\U0001F600', U'\u00A1'}) {
    EXPECT_FALSE(UnicodeToCp866(c).has_value()) << "U+" << std::hex << static_cast<unsigned>(c);
  }
}

TEST(Cp866, AsciiCodePointsAreTheirOwnBytes) {
  // Control codes share their bytes with the symbols shown for them: U+0001 and ☺ both give byte
  // 1.
  for (char32_t c = 0; c < 128; ++c) EXPECT_EQ(UnicodeToCp866(c), static_cast<unsigned char>(c));
}
}  // namespace
