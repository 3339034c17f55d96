// Terminal bytes to key events as every terminal sends them, before any keyboard protocol:
// one table of byte sequences and the events they give, partial sequences byte by byte, the
// wait for the rest of an escape sequence, the cursor position report, and characters typed
// in other character sets.
#include "console/platform/terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/platform/posix/locale_character_set.h"
#include "tests/console/decoder_feed.h"
#include "tests/console/cross_character_sets.h"

using namespace std::string_literals;

namespace {
constexpr std::uint32_t Shift = ShiftPressed, Ctrl = LeftCtrlPressed, Alt = LeftAltPressed,
                        Enh = EnhancedKey;

struct Key {
  std::uint16_t VirtualKey, ScanCode;
  unsigned char Char;
  std::uint32_t State;
  friend bool operator==(const Key&, const Key&) = default;
};

std::ostream& operator<<(std::ostream& os, const Key& k) {
  return os << "{vk " << k.VirtualKey << ", scan " << k.ScanCode << ", char " << int(k.Char)
            << ", state 0x" << std::hex << k.State << std::dec << "}";
}

struct Case {
  const char* Name;
  std::string Bytes;
  std::vector<Key> Keys;
};

// The bytes pushed one at a time; Pause stands for the wait for the rest running out.
std::vector<Key> Decode(InputDecoder& decoder, const std::string& bytes) {
  std::vector<Key> keys;
  for (const KeyEventRecord& k : Feed(decoder, bytes)) {
    EXPECT_TRUE(k.KeyDown);
    keys.push_back({k.VirtualKeyCode, k.VirtualScanCode, k.AsciiChar, k.ControlKeyState});
  }
  return keys;
}

const Key Esc{0x1B, 1, 27, 0};
// A typed character that code page 866 lacks.
const Key Unknown{0, 0, '?', 0};
const Key Blank{0x20, 57, ' ', 0};
const Key Up{0x26, 72, 0, Enh}, Down{0x28, 80, 0, Enh}, Left{0x25, 75, 0, Enh},
    Right{0x27, 77, 0, Enh};
const Key Home{0x24, 71, 0, Enh}, End{0x23, 79, 0, Enh}, PgUp{0x21, 73, 0, Enh},
    PgDn{0x22, 81, 0, Enh};
const Key Ins{0x2D, 82, 0, Enh}, Del{0x2E, 83, 0, Enh};
Key F(int n) {
  return {static_cast<std::uint16_t>(0x6F + n),
          static_cast<std::uint16_t>(n <= 10 ? 58 + n : 76 + n), 0, 0};
}
Key With(Key k, std::uint32_t state) {
  k.State |= state;
  return k;
}

std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// Whole escape sequences, each giving one key.
const Case SequenceCases[] = {
    // Cursor keys and the editing keys, in normal and application mode.
    {"Up", "\x1b[A", {Up}},
    {"Down in application mode", "\x1bOB", {Down}},
    {"Left", "\x1b[D", {Left}},
    {"Right in application mode", "\x1bOC", {Right}},
    {"Home", "\x1b[H", {Home}},
    {"Home in application mode", "\x1bOH", {Home}},
    {"Home as 1~", "\x1b[1~", {Home}},
    {"Home as 7~", "\x1b[7~", {Home}},
    {"End", "\x1b[F", {End}},
    {"End in application mode", "\x1bOF", {End}},
    {"End as 4~", "\x1b[4~", {End}},
    {"End as 8~", "\x1b[8~", {End}},
    {"Insert", "\x1b[2~", {Ins}},
    {"Delete", "\x1b[3~", {Del}},
    {"PgUp", "\x1b[5~", {PgUp}},
    {"PgDn", "\x1b[6~", {PgDn}},
    {"keypad 5", "\x1b[E", {{0x0C, 76, 0, 0}}},
    // Modifier parameters.
    {"Shift-Left", "\x1b[1;2D", {With(Left, Shift)}},
    {"Alt-Up", "\x1b[1;3A", {With(Up, Alt)}},
    {"Ctrl-Right", "\x1b[1;5C", {With(Right, Ctrl)}},
    {"Ctrl-Shift-Home", "\x1b[1;6H", {With(Home, Ctrl | Shift)}},
    {"Meta counts as Alt", "\x1b[1;9B", {With(Down, Alt)}},
    {"Ctrl-Delete", "\x1b[3;5~", {With(Del, Ctrl)}},
    {"Shift-PgDn", "\x1b[6;2~", {With(PgDn, Shift)}},
    // Function keys.
    {"F1", "\x1bOP", {F(1)}},
    {"F2", "\x1bOQ", {F(2)}},
    {"F3", "\x1bOR", {F(3)}},
    {"F4", "\x1bOS", {F(4)}},
    {"Shift-F1", "\x1b[1;2P", {With(F(1), Shift)}},
    {"Ctrl-F3 (CSI 1;5R)", "\x1b[1;5R", {With(F(3), Ctrl)}},
    {"F1 as 11~", "\x1b[11~", {F(1)}},
    {"F4 as 14~", "\x1b[14~", {F(4)}},
    {"F1 on the Linux console", "\x1b[[A", {F(1)}},
    {"F5 on the Linux console", "\x1b[[E", {F(5)}},
    {"F5", "\x1b[15~", {F(5)}},
    {"F6", "\x1b[17~", {F(6)}},
    {"F7", "\x1b[18~", {F(7)}},
    {"F8", "\x1b[19~", {F(8)}},
    {"F9", "\x1b[20~", {F(9)}},
    {"F10", "\x1b[21~", {F(10)}},
    {"F11", "\x1b[23~", {F(11)}},
    {"F12", "\x1b[24~", {F(12)}},
    {"Alt-F12", "\x1b[24;3~", {With(F(12), Alt)}},
    // The keypad in application mode.
    {"keypad Enter", "\x1bOM", {{0x0D, 28, 13, Enh}}},
    {"keypad slash", "\x1bOo", {{0x6F, 53, '/', Enh}}},
    {"keypad star", "\x1bOj", {{0x6A, 55, '*', 0}}},
    {"keypad minus", "\x1bOm", {{0x6D, 74, '-', 0}}},
    {"keypad plus", "\x1bOk", {{0x6B, 78, '+', 0}}},
    {"keypad point", "\x1bOn", {{0x6E, 83, '.', 0}}},
    {"keypad 0", "\x1bOp", {{0x60, 82, '0', 0}}},
    {"keypad 6", "\x1bOv", {{0x66, 77, '6', 0}}},
    {"keypad 9", "\x1bOy", {{0x69, 73, '9', 0}}},
    {"Shift-Tab", "\x1b[Z", {{0x09, 15, 9, Shift}}},
};

const Case Cases[] = {
    // Printable bytes with the virtual key and scan code of a US keyboard.
    {"letter", "a", {{'A', 30, 'a', 0}}},
    {"capital", "Q", {{'Q', 16, 'Q', Shift}}},
    {"digit", "7", {{'7', 8, '7', 0}}},
    {"shifted digit", "(", {{'9', 10, '(', Shift}}},
    {"blank", " ", {{0x20, 57, ' ', 0}}},
    {"point and minus", ".-", {{0xBE, 52, '.', 0}, {0xBD, 12, '-', 0}}},
    {"plus and e", "+e", {{0xBB, 13, '+', Shift}, {'E', 18, 'e', 0}}},
    {"tilde and slash", "~/", {{0xC0, 41, '~', Shift}, {0xBF, 53, '/', 0}}},
    // Enter, Backspace, Tab and the control bytes.
    {"CR is Enter", "\r", {{0x0D, 28, 13, 0}}},
    {"DEL is Backspace", "\x7f", {{0x08, 14, 8, 0}}},
    {"BS is Backspace", "\b", {{0x08, 14, 8, 0}}},
    {"Tab", "\t", {{0x09, 15, 9, 0}}},
    {"Ctrl-A", "\x01", {{'A', 30, 1, Ctrl}}},
    {"Ctrl-J (LF)", "\n", {{'J', 36, 10, Ctrl}}},
    {"Ctrl-S", "\x13", {{'S', 31, 19, Ctrl}}},
    {"Ctrl-Y", "\x19", {{'Y', 21, 25, Ctrl}}},
    {"Ctrl-Z", "\x1a", {{'Z', 44, 26, Ctrl}}},
    {"Ctrl-@", "\0"s, {{'2', 3, 0, Ctrl | Shift}}},
    {"Ctrl-backslash", "\x1c", {{0xDC, 43, 28, Ctrl}}},
    // A lone ESC after the wait; ESC before a key is Alt.
    {"lone ESC", "\x1b"s + Pause, {Esc}},
    {"ESC before ESC is Alt-Esc", "\x1b\x1b"s + Pause, {With(Esc, Alt)}},
    {"three ESCs", "\x1b\x1b\x1b"s + Pause, {With(Esc, Alt), Esc}},
    {"Alt-Esc, then a key", "\x1b\x1b\x1bx", {With(Esc, Alt), {'X', 45, 'x', Alt}}},
    {"Alt-Esc, then Up", "\x1b\x1b\x1b[A", {With(Esc, Alt), Up}},
    {"Alt-x", "\x1bx", {{'X', 45, 'x', Alt}}},
    {"Alt-Enter", "\x1b\r", {{0x0D, 28, 13, Alt}}},
    {"Alt-Backspace", "\x1b\x7f", {{0x08, 14, 8, Alt}}},
    {"Alt-[ after the wait", "\x1b["s + Pause, {{0xDB, 26, '[', Alt}}},
    {"Alt-O after the wait", "\x1bO"s + Pause, {{'O', 24, 'O', Shift | Alt}}},
    {"Alt with a Cyrillic letter", "\x1b\xd0\xb4", {{0, 0, 0xA4, Alt}}},
    // ESC before a whole sequence, as tmux and xterm send Alt with such keys.
    {"Alt with keypad 6 as tmux sends it", "\x1b\x1bOv", {{0x66, 77, '6', Alt}}},
    {"Alt-Up with a modifier parameter too", "\x1b\x1b[1;5A", {With(Up, Ctrl | Alt)}},
    {"Alt-F1 on the Linux console", "\x1b\x1b[[A", {With(F(1), Alt)}},
    {"Alt before an unknown sequence is dropped with it", "\x1b\x1b[99~x", {{'X', 45, 'x', 0}}},
    {"Alt before a cut off sequence", "\x1b\x1b[1;"s + Pause, {}},
    // UTF-8 characters that code page 866 holds arrive as its bytes.
    {"Cyrillic capital", "\xd0\x90", {{0, 0, 0x80, 0}}},
    {"Cyrillic word", "\xd0\x94\xd0\xb0", {{0, 0, 0x84, 0}, {0, 0, 0xA0, 0}}},
    {"Cyrillic ya", "\xd1\x8f", {{0, 0, 0xEF, 0}}},
    {"Yo", "\xd0\x81", {{0, 0, 0xF0, 0}}},
    {"numero sign", "\xe2\x84\x96", {{0, 0, 0xFC, 0}}},
    {"box drawing", "\xe2\x94\x80", {{0, 0, 0xC4, 0}}},
    {"smiley glyph", "\xe2\x98\xba", {{0, 0, 1, 0}}},
    // Other characters and unknown sequences are consumed and never delivered.
    // A character that code page 866 lacks is "?", whole; marks and invisible characters
    // after a character, and the parts of one that is written as several, give nothing.
    {"Latin e acute", "\xc3\xa9", {Unknown}},
    {"euro sign", "\xe2\x82\xac", {Unknown}},
    {"emoji", "\xf0\x9f\x98\x80", {Unknown}},
    {"Chinese between digits",
     "1\xe4\xb8\xad"
     "0",
     {{'1', 2, '1', 0}, Unknown, {'0', 11, '0', 0}}},
    {"private-use character", "\xee\x80\x80", {Unknown}},
    {"smallest characters of three and four bytes",
     "\xe0\xa0\x80\xf0\x90\x80\x80",
     {Unknown, Unknown}},
    {"combining acute after a digit", "2\xcc\x81", {{'2', 3, '2', 0}}},
    {"combining marks after a Cyrillic letter", "\xd0\xb5\xcc\x88\xcc\xa3", {{0, 0, 0xA5, 0}}},
    {"combining mark after a character the code page lacks", "\xc3\xa9\xcc\x81", {Unknown}},
    {"variation selector", "\xe2\x98\xba\xef\xb8\x8f", {{0, 0, 1, 0}}},
    {"emoji with a skin tone", "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd", {Unknown}},
    {"family joined by zero-width joiners",
     "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7",
     {Unknown}},
    {"a flag, then another",
     "\xf0\x9f\x87\xb7\xf0\x9f\x87\xba\xf0\x9f\x87\xba\xf0\x9f\x87\xa6",
     {Unknown, Unknown}},
    {"zero-width joiner before a digit",
     "\xe2\x80\x8d"
     "5",
     {{'5', 6, '5', 0}}},
    {"zero-width space and byte order mark", "\xe2\x80\x8b\xef\xbb\xbf", {}},
    {"C1 control", "\xc2\x85", {}},
    {"overlong slash", "\xc0\xaf", {}},
    {"overlong three bytes", "\xe0\x80\xaf", {}},
    {"surrogate", "\xed\xa0\x80", {}},
    {"lone continuation byte", "\x94", {}},
    {"broken character then a letter", "\xd0z", {{'Z', 44, 'z', 0}}},
    {"bracketed paste markers", "\x1b[200~1\x1b[201~", {{'1', 2, '1', 0}}},
    {"SGR mouse report", "\x1b[<0;10;5M", {}},
    {"device attributes", "\x1b[?62;22c", {}},
    {"modifyOtherKeys", "\x1b[27;5;13~", {}},
    {"unknown tilde number", "\x1b[99~", {}},
    {"unknown SS3", "\x1bOz", {}},
    {"intermediate byte", "\x1b[ q", {}},
    {"cursor report when none was asked for", "\x1b[12;40R", {}},
    {"cut off sequence after the wait", "\x1b[1;5"s + Pause, {}},
    {"sequence broken off by CR", "\x1b[1\r", {{0x0D, 28, 13, 0}}},
    {"sequence broken off by ESC", "\x1b[1\x1b[B", {Down}},
    {"keys after a sequence", "\x1b[Ax", {Up, {'X', 45, 'x', 0}}},
    {"huge parameter", "\x1b[99999999999~q", {{'Q', 16, 'q', 0}}},
    {"a hundred parameters", "\x1b[" + Repeat("1;", 100) + "5Aq", {{'Q', 16, 'q', 0}}},
    {"a hundred parameters after ESC",
     "\x1b\x1b[" + Repeat("65535;", 100) + "~q",
     {{'Q', 16, 'q', 0}}},
    {"a thousand intermediates", "\x1b[" + Repeat(" ", 1000) + "Aq", {{'Q', 16, 'q', 0}}},
};

TEST(LegacyKeys, TableOfByteSequences) {
  std::vector<Case> all(std::begin(SequenceCases), std::end(SequenceCases));
  all.insert(all.end(), std::begin(Cases), std::end(Cases));
  for (const Case& c : all) {
    InputDecoder decoder;
    EXPECT_EQ(Decode(decoder, c.Bytes), c.Keys) << c.Name;
    EXPECT_FALSE(decoder.AwaitingRest()) << c.Name;
  }
}

// Every escape sequence of the table with an ESC in front is its key with Alt, never Esc
// and then the key.
TEST(LegacyKeys, EscInFrontOfEverySequenceAddsAlt) {
  for (const Case& c : SequenceCases) {
    InputDecoder decoder;
    EXPECT_EQ(Decode(decoder, "\x1b" + c.Bytes), std::vector<Key>{With(c.Keys.at(0), Alt)})
        << "ESC, " << c.Name;
    EXPECT_FALSE(decoder.AwaitingRest()) << c.Name;
  }
}

// A sequence delivers its key only with its last byte; until then the decoder awaits
// the rest.
TEST(LegacyKeys, PartialSequencesWaitForTheirLastByte) {
  const std::string sequences[] = {"\x1b[A", "\x1b[1;5C", "\x1b[24;3~", "\x1bOM",       "\x1b[[E",
                                   "\x1b[Z", "\x1bx",     "\x1b\x1bOv", "\x1b\x1b[1;5A"};
  for (const std::string& sequence : sequences) {
    InputDecoder decoder;
    for (std::size_t i = 0; i + 1 < sequence.size(); ++i) {
      decoder.Push(static_cast<unsigned char>(sequence[i]));
      EXPECT_EQ(decoder.KeyCount(), 0u) << sequence.substr(1) << " after byte " << i;
      EXPECT_TRUE(decoder.AwaitingRest()) << sequence.substr(1) << " after byte " << i;
    }
    decoder.Push(static_cast<unsigned char>(sequence.back()));
    EXPECT_EQ(decoder.KeyCount(), 1u) << sequence.substr(1);
    EXPECT_FALSE(decoder.AwaitingRest()) << sequence.substr(1);
  }
}

// A character split across reads needs no timed wait: its rest may come at any time.
TEST(LegacyKeys, AHalfCharacterIsNoEscapeSequence) {
  InputDecoder decoder;
  decoder.Push(0xD0);
  EXPECT_FALSE(decoder.AwaitingRest());
  decoder.Timeout();
  EXPECT_EQ(Decode(decoder, "\x9f"), (std::vector<Key>{{0, 0, 0x8F, 0}}));
}

TEST(LegacyKeys, EscWithoutTheWaitIsStillPending) {
  InputDecoder decoder;
  EXPECT_FALSE(decoder.AwaitingRest());
  decoder.Push(0x1B);
  EXPECT_TRUE(decoder.AwaitingRest());
  EXPECT_EQ(decoder.KeyCount(), 0u);
  decoder.Timeout();
  EXPECT_FALSE(decoder.AwaitingRest());
  EXPECT_EQ(Decode(decoder, ""), std::vector<Key>{Esc});
  // A wait that runs out with nothing pending changes nothing.
  decoder.Timeout();
  EXPECT_EQ(decoder.KeyCount(), 0u);
}

TEST(LegacyKeys, CursorReportWhileOneIsExpected) {
  InputDecoder decoder;
  decoder.ExpectCursorReport(true);
  // A key typed before the answer stays a key.
  EXPECT_EQ(Decode(decoder, "x\x1b[12;40R"), (std::vector<Key>{{'X', 45, 'x', 0}}));
  const std::optional<CursorReport> report = decoder.TakeCursorReport();
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(report->Column, 39);
  EXPECT_EQ(report->Row, 11);
  EXPECT_FALSE(decoder.TakeCursorReport().has_value());
  decoder.ExpectCursorReport(false);
  EXPECT_EQ(Decode(decoder, "\x1b[1;5R"), std::vector<Key>{With(F(3), Ctrl)});
  EXPECT_FALSE(decoder.TakeCursorReport().has_value());
}
}  // namespace

namespace {
struct SetCase {
  const char* Set;
  std::string Bytes;
  std::vector<Key> Keys;
};

// Characters typed in a terminal whose set is not UTF-8 arrive as their code page 866
// bytes; bytes that are no such character, or not valid in the set, are dropped.
const SetCase SetCases[] = {
    {"KOI8-R",
     "1 \xC8 2",
     {{'1', 2, '1', 0}, {0x20, 57, ' ', 0}, {0, 0, 0xE5, 0}, {0x20, 57, ' ', 0}, {'2', 3, '2', 0}}},
    {"KOI8-R", "\xE1\xF7", {{0, 0, 0x80, 0}, {0, 0, 0x82, 0}}},
    {"KOI8-R", "\x1b\xC8", {{0, 0, 0xE5, Alt}}},
    {"KOI8-R",
     "\xD0\x9C\x9F",
     {{0, 0, 0xAF, 0}, {0, 0, 0xF8, 0}, Unknown}},  // п, ° and a ÷ that code page 866 lacks
    {"CP1251", "\xF5\x98x", {{0, 0, 0xE5, 0}, {'X', 45, 'x', 0}}},  // 0x98 is no character
    {"CP1251", "\x88\xB9", {Unknown, {0, 0, 0xFC, 0}}},             // €, №
    {"ISO-8859-5", "\xB0\xE5", {{0, 0, 0x80, 0}, {0, 0, 0xE5, 0}}},
    {"ISO-8859-1", "\xE9\x84\x9B\xB0", {Unknown, {0, 0, 0xF8, 0}}},  // é, two C1 controls, °
    {"ISO-8859-1", "\x1b[A\xB0", {Up, {0, 0, 0xF8, 0}}},
    {"EUC-JP", "\xA7\xA1\xA7", {{0, 0, 0x80, 0}}},
    {"EUC-JP", "\xA7z\xA7\xA1", {{'Z', 44, 'z', 0}, {0, 0, 0x80, 0}}},
    {"EUC-JP", "1\xB0\xEC", {{'1', 2, '1', 0}, Unknown}},  // 一
    // The trail bytes of a character that code page 866 lacks are ASCII bytes in some sets:
    // they belong to the character all the same.
    {"GB18030", "1\x94\x39\xFC\x36 2", {{'1', 2, '1', 0}, Unknown, Blank, {'2', 3, '2', 0}}},
    {"GB18030", "1\x81\x37\xA8\x35", {{'1', 2, '1', 0}, Unknown}},  // ☽
    {"GB18030", "\xA7\xC1", {{0, 0, 0x9F, 0}}},                     // Я
    {"GB18030", "\x81\x20", {Blank}},                         // a lead byte broken off by a blank
    {"BIG5", "1\xA4\x40", {{'1', 2, '1', 0}, Unknown}},       // 一
    {"SHIFT_JIS", "1\x83\x41", {{'1', 2, '1', 0}, Unknown}},  // ア
    {"SHIFT_JIS", "\x84\x60", {{0, 0, 0x9F, 0}}},
    {"SHIFT_JIS", "\x1b\x84\x60", {{0, 0, 0x9F, Alt}}},
};

TEST(LegacyKeys, CharactersInTheTerminalsSet) {
  for (const SetCase& c : SetCases) {
    if (MissingInTheCrossBuild(c.Set)) continue;
    const CharacterSet set = NamedCharacterSet(c.Set);
    InputDecoder decoder(set);
    EXPECT_EQ(Decode(decoder, c.Bytes), c.Keys) << c.Set << " " << c.Bytes;
    EXPECT_FALSE(decoder.AwaitingRest()) << c.Set;
  }
}
}  // namespace
