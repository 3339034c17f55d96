// Character sets: what each code page 866 byte shows in UTF-8 and in the sets of other
// locales as iconv converts them, the "?" for characters a set lacks, and typed bytes
// back to code page 866.
#include "console/platform/character_set.h"

#include <gtest/gtest.h>

#include <string>

#include "console/platform/cp866.h"
#include "console/platform/posix/locale_character_set.h"
#include "tests/console/cross_character_sets.h"

namespace {

struct Shown {
  const char* Set;
  unsigned char Byte;
  std::string Bytes;
};

// clang-format off
const Shown ShownCases[] = {
    {"UTF-8", 0x80, "А"},          {"UTF-8", 0xE5, "х"},       {"UTF-8", 9, "○"},
    {"UTF-8", 0, " "},             {"UTF-8", 'A', "A"},        {"UTF-8", 0xFC, "№"},
    {"KOI8-R", 0x80, "\xE1"},      {"KOI8-R", 0xE5, "\xC8"},   {"KOI8-R", 0xC4, "\x80"},
    {"KOI8-R", 0xF0, "\xB3"},      {"KOI8-R", 0xFC, "?"},      {"KOI8-R", 1, "?"},
    {"KOI8-R", 'z', "z"},          {"KOI8-R", 0, " "},         {"KOI8-R", 0xFF, "\x9A"},
    {"CP1251", 0x80, "\xC0"},      {"CP1251", 0xE5, "\xF5"},   {"CP1251", 0xFC, "\xB9"},
    {"CP1251", 0xC4, "?"},         {"CP1251", 0xF0, "\xA8"},
    {"ISO-8859-5", 0x80, "\xB0"},  {"ISO-8859-5", 0xE5, "\xE5"}, {"ISO-8859-5", 0xFC, "\xF0"},
    {"ISO-8859-5", 0xB0, "?"},
    {"ISO-8859-1", 0x80, "?"},     {"ISO-8859-1", 0xF8, "\xB0"}, {"ISO-8859-1", 0xFA, "\xB7"},
    {"ISO-8859-1", 0xFF, "\xA0"},  {"ISO-8859-1", 0xFD, "\xA4"}, {"ISO-8859-1", 20, "\xB6"},
    // No set known to iconv: only ASCII shows.
    {"NO-SUCH-SET", 0x80, "?"},    {"NO-SUCH-SET", 'q', "q"},
    // A stateful set would need escape sequences: those are controls, so "?".
    {"ISO-2022-JP", 0x80, "?"},
};
// clang-format on

TEST(CharacterSet, EachByteShowsItsCharacterOrAQuestionMark) {
  for (const Shown& c : ShownCases) {
    if (MissingInTheCrossBuild(c.Set)) continue;
    const CharacterSet set = NamedCharacterSet(c.Set);
    EXPECT_EQ(std::string(set.Shows(c.Byte)), c.Bytes) << c.Set << " byte " << int(c.Byte);
  }
}

// Whatever the set, no byte is ever shown as a control that a terminal would act on.
TEST(CharacterSet, NoByteShowsAsAControl) {
  for (const char* name : {"UTF-8", "KOI8-R", "KOI8-U", "CP1251", "ISO-8859-5", "ISO-8859-1",
                           "CP866", "ASCII", "ISO-2022-JP", "EUC-JP", "GB18030"}) {
    const CharacterSet set = NamedCharacterSet(name);
    for (int b = 0; b < 256; ++b) {
      for (char c : set.Shows(static_cast<unsigned char>(b))) {
        const auto u = static_cast<unsigned char>(c);
        EXPECT_TRUE(u >= 0x20 && u != 0x7F) << name << " byte " << b;
      }
      // Only ASCII bytes show as themselves in one byte below 128.
      const std::string_view shown = set.Shows(static_cast<unsigned char>(b));
      if (b >= 0x80 && shown.size() == 1) {
        EXPECT_TRUE(shown == "?" || static_cast<unsigned char>(shown[0]) >= 0x80)
            << name << " byte " << b;
      }
    }
  }
}

TEST(CharacterSet, Utf8IsTheCodePagesOwnTable) {
  EXPECT_TRUE(CharacterSet::Utf8().IsUtf8());
  EXPECT_TRUE(NamedCharacterSet("utf8").IsUtf8());
  EXPECT_FALSE(NamedCharacterSet("KOI8-R").IsUtf8());
}

struct TypedCase {
  const char* Set;
  std::string Bytes;
  CharacterSet::Typed Result;
  char32_t CodePoint;
};

// Typed bytes read by the set's own structure, into the code point of their character.
const TypedCase TypedCases[] = {
    {"UTF-8", "\xD0\xA5", CharacterSet::Typed::Character, 0x425},  // Х
    {"UTF-8", "\xF0\x9F\x98", CharacterSet::Typed::Start, 0},
    {"UTF-8", "\xF0\x9F\x98\x80", CharacterSet::Typed::Character, 0x1F600},
    {"UTF-8", "\xE0\x80\xAF", CharacterSet::Typed::None, 0},      // overlong
    {"UTF-8", "\xED\xA0\x80", CharacterSet::Typed::None, 0},      // a surrogate
    {"UTF-8", "\xF4\x90\x80\x80", CharacterSet::Typed::None, 0},  // past U+10FFFF
    {"UTF-8", "\xD0z", CharacterSet::Typed::None, 0},
    {"UTF-8", "\x94", CharacterSet::Typed::None, 0},                // a continuation byte first
    {"KOI8-R", "\xC8", CharacterSet::Typed::Character, 0x445},      // х
    {"KOI8-R", "\xB3", CharacterSet::Typed::Character, 0x401},      // Ё
    {"KOI8-R", "\x80", CharacterSet::Typed::Character, 0x2500},     // ─
    {"CP1251", "\x88", CharacterSet::Typed::Character, 0x20AC},     // €
    {"CP1251", "\x98", CharacterSet::Typed::None, 0},               // no character at all
    {"ISO-8859-1", "\x84", CharacterSet::Typed::Character, 0x84},   // a C1 control
    {"EUC-JP", "\xA7", CharacterSet::Typed::Start, 0},              // the first byte of Cyrillic
    {"EUC-JP", "\xA7\xA1", CharacterSet::Typed::Character, 0x410},  // А
    {"EUC-JP", "\xA7\xFF", CharacterSet::Typed::None, 0},
    {"GB18030", "\x94\x39", CharacterSet::Typed::Start, 0},  // half of a four-byte form
    {"GB18030", "\x94\x39\xFC\x36", CharacterSet::Typed::Character, 0x1F600},
    {"GB18030", "\x81\x20", CharacterSet::Typed::None, 0},
    {"SHIFT_JIS", "\x83\x41", CharacterSet::Typed::Character, 0x30A2},  // ア
    {"BIG5", "\xA4\x40", CharacterSet::Typed::Character, 0x4E00},       // 一
};

TEST(CharacterSet, TypedBytesToTheirCharacter) {
  for (const TypedCase& c : TypedCases) {
    if (MissingInTheCrossBuild(c.Set)) continue;
    const CharacterSet set = NamedCharacterSet(c.Set);
    char32_t code = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(c.Bytes.data());
    EXPECT_EQ(set.Read(bytes, c.Bytes.size(), code), c.Result) << c.Set << " " << c.Bytes;
    if (c.Result == CharacterSet::Typed::Character) {
      EXPECT_EQ(code, c.CodePoint) << c.Set << " " << c.Bytes;
    }
  }
}

// Every character a set shows can be typed in it and comes back as its own code point.
TEST(CharacterSet, WhatASetShowsComesBackTyped) {
  for (const char* name : {"KOI8-R", "CP1251", "ISO-8859-5", "ISO-8859-1", "EUC-JP", "GB18030"}) {
    if (MissingInTheCrossBuild(name)) continue;
    const CharacterSet set = NamedCharacterSet(name);
    for (int b = 128; b < 256; ++b) {
      const std::string_view shown = set.Shows(static_cast<unsigned char>(b));
      if (shown == "?") continue;
      char32_t back = 0;
      EXPECT_EQ(set.Read(reinterpret_cast<const unsigned char*>(shown.data()), shown.size(), back),
                CharacterSet::Typed::Character)
          << name << " byte " << b;
      EXPECT_EQ(UnicodeToCp866(back), b) << name;
    }
  }
}
}  // namespace
