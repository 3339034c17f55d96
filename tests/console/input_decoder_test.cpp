// Terminal input with the kitty keyboard protocol: the answers to its query, one table of
// protocol events and the console key events they give (torn sequences, unknown keys,
// huge parameters and empty fields among them), the keys the keyboard then delivers
// (Alt with keypad digits), and the legacy decoding left as it was before the switch.
#include "console/platform/terminal/input_decoder.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "memory_console.h"
#include "tests/console/decoder_feed.h"

using namespace std::string_literals;

namespace {
constexpr std::uint32_t Shift = ShiftPressed, LCtrl = LeftCtrlPressed, RCtrl = RightCtrlPressed;
constexpr std::uint32_t LAlt = LeftAltPressed, RAlt = RightAltPressed, Enh = EnhancedKey;
constexpr std::uint32_t Num = NumLockOn, Caps = CapsLockOn;

struct Event {
  bool Down;
  std::uint16_t VirtualKey, ScanCode;
  unsigned char Char;
  std::uint32_t State;
  friend bool operator==(const Event&, const Event&) = default;
};

std::ostream& operator<<(std::ostream& os, const Event& e) {
  return os << "{" << (e.Down ? "down" : "up") << ", vk 0x" << std::hex << e.VirtualKey << std::dec
            << ", scan " << e.ScanCode << ", char " << int(e.Char) << ", state 0x" << std::hex
            << e.State << std::dec << "}";
}

Event Up(Event e) {
  e.Down = false;
  return e;
}
Event With(Event e, std::uint32_t state) {
  e.State |= state;
  return e;
}

std::vector<Event> Decode(InputDecoder& decoder, const std::string& bytes) {
  std::vector<Event> events;
  for (const KeyEventRecord& k : Feed(decoder, bytes)) {
    events.push_back(
        {k.KeyDown, k.VirtualKeyCode, k.VirtualScanCode, k.AsciiChar, k.ControlKeyState});
  }
  return events;
}

// A decoder whose terminal has answered with its flags.
void SwitchOn(InputDecoder& decoder) {
  decoder.Asked();
  Decode(decoder, "\x1b[?0u");
  ASSERT_EQ(decoder.State(), InputDecoder::Protocol::On);
  ASSERT_TRUE(decoder.TakeSwitchOn());
}

const Event A{true, 'A', 30, 'a', 0}, Y{true, 'Y', 21, 'y', 0}, Esc{true, 0x1B, 1, 27, 0};
const Event Enter{true, 0x0D, 28, 13, 0}, Tab{true, 0x09, 15, 9, 0},
    Backspace{true, 0x08, 14, 8, 0};
const Event Home{true, 0x24, 71, 0, Enh}, End{true, 0x23, 79, 0, Enh}, Left{true, 0x25, 75, 0, Enh};
const Event Delete{true, 0x2E, 83, 0, Enh}, PageUp{true, 0x21, 73, 0, Enh};
const Event LeftAlt{true, 0x12, 56, 0, 0}, RightAlt{true, 0x12, 56, 0, Enh};
const Event LeftCtrl{true, 0x11, 29, 0, 0}, RightCtrl{true, 0x11, 29, 0, Enh};
const Event LeftShift{true, 0x10, 42, 0, 0}, RightShift{true, 0x10, 54, 0, 0};
Event KeypadDigit(int d) {
  constexpr std::uint16_t scans[10] = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73};
  return {true, static_cast<std::uint16_t>(0x60 + d), scans[d], static_cast<unsigned char>('0' + d),
          0};
}

struct Case {
  const char* Name;
  std::string Bytes;
  std::vector<Event> Events;
};

const Case Cases[] = {
    // Text keys, with and without the text field, and their releases.
    {"a, press and release", "\x1b[97u\x1b[97;1:3u", {A, Up(A)}},
    {"a with its text", "\x1b[97;;97u", {A}},
    {"a repeated is another press", "\x1b[97;;97u\x1b[97;1:2;97u", {A, A}},
    {"Shift-a", "\x1b[97:65;2;65u", {{true, 'A', 30, 'A', Shift}}},
    {"Caps Lock on", "\x1b[97;65;65u", {{true, 'A', 30, 'A', Caps}}},
    {"Shift-9 gives (", "\x1b[57:40;2;40u", {{true, '9', 10, '(', Shift}}},
    {"blank", "\x1b[32;;32u", {{true, 0x20, 57, ' ', 0}}},
    {"Ctrl-y is 25", "\x1b[121;5u", {{true, 'Y', 21, 25, LCtrl}}},
    {"Ctrl-[ is 27", "\x1b[91;5u", {{true, 0xDB, 26, 27, LCtrl}}},
    {"Ctrl-1 has no character", "\x1b[49;5u", {{true, '1', 2, 0, LCtrl}}},
    {"Alt-y", "\x1b[121;3u", {With(Y, LAlt)}},
    // Keys of their own: Esc with no wait, Enter, Tab, Backspace.
    {"Esc", "\x1b[27u", {Esc}},
    {"Esc then a at once", "\x1b[27u\x1b[97u", {Esc, A}},
    {"Esc released", "\x1b[27;1:3u", {Up(Esc)}},
    {"Enter", "\x1b[13u", {Enter}},
    {"Tab", "\x1b[9u", {Tab}},
    {"Shift-Tab", "\x1b[9;2u", {With(Tab, Shift)}},
    {"Backspace", "\x1b[127u", {Backspace}},
    // The grey editing keys carry the enhanced flag.
    {"Home and its release", "\x1b[H\x1b[1;1:3H", {Home, Up(Home)}},
    {"End", "\x1b[F", {End}},
    {"Left with Ctrl", "\x1b[1;5D", {With(Left, LCtrl)}},
    {"Delete", "\x1b[3~", {Delete}},
    {"Page Up released", "\x1b[5;1:3~", {Up(PageUp)}},
    {"F5", "\x1b[15~", {{true, 0x74, 63, 0, 0}}},
    {"F1", "\x1b[P", {{true, 0x70, 59, 0, 0}}},
    {"F12 with Shift", "\x1b[24;2~", {{true, 0x7B, 88, 0, Shift}}},
    // The keypad: Num Lock on, digits on the keypad scan codes.
    {"keypad 6, Num Lock on", "\x1b[57405;129u", {With(KeypadDigit(6), Num)}},
    {"keypad 0 with its text", "\x1b[57399;129;48u", {With(KeypadDigit(0), Num)}},
    {"keypad point", "\x1b[57409;129u", {{true, 0x6E, 83, '.', Num}}},
    {"keypad Enter", "\x1b[57414u", {{true, 0x0D, 28, 13, Enh}}},
    {"keypad slash", "\x1b[57410u", {{true, 0x6F, 53, '/', Enh}}},
    {"keypad star, minus, plus",
     "\x1b[57411u\x1b[57412u\x1b[57413u",
     {{true, 0x6A, 55, '*', 0}, {true, 0x6D, 74, '-', 0}, {true, 0x6B, 78, '+', 0}}},
    // Num Lock off: the cursor keys on the same scan codes, without the enhanced flag.
    {"keypad 6, Num Lock off", "\x1b[57418u", {{true, 0x27, 77, 0, 0}}},
    {"keypad 8, Num Lock off", "\x1b[57419u", {{true, 0x26, 72, 0, 0}}},
    {"keypad 7 and 1, Num Lock off",
     "\x1b[57423u\x1b[57424u",
     {{true, 0x24, 71, 0, 0}, {true, 0x23, 79, 0, 0}}},
    {"keypad 9 and 3, Num Lock off",
     "\x1b[57421u\x1b[57422u",
     {{true, 0x21, 73, 0, 0}, {true, 0x22, 81, 0, 0}}},
    {"keypad 0 and point, Num Lock off",
     "\x1b[57425u\x1b[57426u",
     {{true, 0x2D, 82, 0, 0}, {true, 0x2E, 83, 0, 0}}},
    {"keypad 5, Num Lock off", "\x1b[1;3E", {{true, 0x0C, 76, 0, LAlt}}},
    {"keypad Begin by number", "\x1b[57427u", {{true, 0x0C, 76, 0, 0}}},
    // Modifier keys: down with their flag, up without; left and right apart.
    {"left Alt",
     "\x1b[57443;129u\x1b[57443;131:3u",
     {With(LeftAlt, LAlt | Num), With(Up(LeftAlt), Num)}},
    {"right Alt", "\x1b[57449u\x1b[57449;3:3u", {With(RightAlt, RAlt), Up(RightAlt)}},
    {"right Ctrl with y",
     "\x1b[57448u\x1b[121;5u",
     {With(RightCtrl, RCtrl), {true, 'Y', 21, 25, RCtrl}}},
    {"both Ctrl keys",
     "\x1b[57442u\x1b[57448;5u\x1b[57442;5:3u",
     {With(LeftCtrl, LCtrl), With(RightCtrl, LCtrl | RCtrl), With(Up(LeftCtrl), RCtrl)}},
    {"Shifts", "\x1b[57441u\x1b[57447;2u", {With(LeftShift, Shift), With(RightShift, Shift)}},
    {"Caps Lock, Num Lock and Scroll Lock keys",
     "\x1b[57358u\x1b[57360u\x1b[57359u",
     {{true, 0x14, 58, 0, 0}, {true, 0x90, 69, 0, Enh}, {true, 0x91, 70, 0, 0}}},
    {"Ctrl-Pause is Ctrl-Break's key up", "\x1b[57362;5:3u", {{false, 0x03, 69, 0, LCtrl}}},
    // An Alt release that never came ends at the next event showing Alt up.
    {"lost Alt release",
     "\x1b[57443u\x1b[57405;3u\x1b[97u",
     {With(LeftAlt, LAlt), With(KeypadDigit(6), LAlt), Up(LeftAlt), A}},
    {"lost right Alt release", "\x1b[57449u\x1b[27u", {With(RightAlt, RAlt), Up(RightAlt), Esc}},
    {"Alt that came without its press",
     "\x1b[57405;3u\x1b[13u",
     {With(KeypadDigit(6), LAlt), Up(LeftAlt), Enter}},
    {"release without press", "\x1b[98;1:3u", {{false, 'B', 48, 'b', 0}}},
    // Letters of another layout: their code page 866 byte; the US key in their place when told.
    {"Cyrillic kha",
     "\x1b[1093;;1093u\x1b[1093;1:3u",
     {{true, 0, 0, 0xE5, 0}, {false, 0, 0, 0xE5, 0}}},
    {"Cyrillic capital kha", "\x1b[1093:1061;2;1061u", {{true, 0, 0, 0x95, Shift}}},
    {"Cyrillic kha on the [ key", "\x1b[1093::91;;1093u", {{true, 0xDB, 26, 0xE5, 0}}},
    {"Ctrl with a Cyrillic letter on the y key", "\x1b[1085::121;5u", {{true, 'Y', 21, 25, LCtrl}}},
    // Keys a PC keyboard lacks, characters code page 866 lacks, and nonsense: nothing.
    {"F13", "\x1b[57376u", {}},
    {"hyper and meta keys", "\x1b[57445u\x1b[57446u", {}},
    {"keypad equal", "\x1b[57415u", {}},
    {"e acute, which code page 866 lacks", "\x1b[233;;233u", {{true, 0, 0, '?', 0}}},
    {"a combining mark's key", "\x1b[769;;769u", {}},
    {"unknown private-use number", "\x1b[60000u", {}},
    {"Ctrl with a Cyrillic letter alone", "\x1b[1089;5u", {}},
    {"key 0", "\x1b[0u", {}},
    {"no key field", "\x1b[u", {}},
    {"empty key field", "\x1b[;;97u", {}},
    {"empty modifier field", "\x1b[97;u", {A}},
    {"empty parts", "\x1b[97::;:;u", {A}},
    {"event type 4", "\x1b[97;1:4u", {}},
    {"too many fields", "\x1b[97;1;97;1u", {}},
    {"intermediate byte", "\x1b[97 u", {}},
    {"marker after the parameters", "\x1b[97>u", {}},
    {"push and pop echoed back", "\x1b[>27u\x1b[<u", {}},
    {"letter key with a number", "\x1b[2;1H", {}},
    {"unknown final", "\x1b[97x", {}},
    {"unknown tilde number", "\x1b[99~", {}},
    {"huge key number", "\x1b[99999999999999999999u", {}},
    {"huge modifiers", "\x1b[97;99999999999u", {}},
    {"huge event type", "\x1b[97;1:99999999999u", {}},
    {"huge text", "\x1b[97;;99999999999u", {{true, 'A', 30, 0, 0}}},
    {"huge number of parts", "\x1b[97:1:2:3:4:5:6:7;;97u", {A}},
    // Torn and broken sequences.
    {"torn over a wait", "\x1b[9"s + Pause + "7;;97u", {A}},
    {"torn after ESC", "\x1b"s + Pause + Pause + "[97u", {A}},
    {"broken off by ESC", "\x1b[1;5\x1b[97u", {A}},
    {"broken off by CR", "\x1b[97\r", {Enter}},
    // What is not a CSI sequence is decoded as before: pasted text, SS3, Alt by ESC.
    {"pasted text", "y\xd0\xb0", {Y, {true, 0, 0, 0xA0, 0}}},
    {"keypad Enter in SS3", "\x1bOM", {{true, 0x0D, 28, 13, Enh}}},
    {"ESC before a letter", "\x1by", {With(Y, LAlt)}},
    {"lone ESC of the old form before an event", "\x1b\x1b[97u", {Esc, A}},
    // Answers never become keys.
    {"flags answer", "\x1b[?27u", {}},
    {"device attributes answer", "\x1b[?62;c", {}},
    {"cursor report when none was asked for", "\x1b[12;40R", {}},
};

TEST(InputDecoder, TableOfProtocolEvents) {
  for (const Case& c : Cases) {
    InputDecoder decoder;
    SwitchOn(decoder);
    EXPECT_EQ(Decode(decoder, c.Bytes), c.Events) << c.Name;
    EXPECT_EQ(decoder.TakeSignal(), 0) << c.Name;
  }
}

// Each byte on its own, as a terminal's writes may be torn anywhere: the same events.
TEST(InputDecoder, EventsTornAtEveryByte) {
  for (const Case& c : Cases) {
    if (c.Bytes.find(Pause) != std::string::npos) continue;
    InputDecoder decoder;
    SwitchOn(decoder);
    std::vector<Event> events;
    for (char byte : c.Bytes) {
      const std::vector<Event> some = Decode(decoder, std::string(1, byte));
      events.insert(events.end(), some.begin(), some.end());
      decoder.Timeout();
      const std::vector<Event> after = Decode(decoder, "");
      events.insert(events.end(), after.begin(), after.end());
    }
    // The old forms (ESC not before [) are told apart by time.
    bool oldForm = false;
    for (std::size_t i = 0; i < c.Bytes.size(); ++i)
      oldForm |= c.Bytes[i] == '\x1b' && c.Bytes[i + 1] != '[';
    if (oldForm) continue;
    EXPECT_EQ(events, c.Events) << c.Name;
  }
}

TEST(InputDecoder, InterruptKeysGiveTheirSignalAndNoKey) {
  struct Signal {
    const char* Name;
    std::string Bytes;
    int Number;
  } cases[] = {
      {"Ctrl-C", "\x1b[99;5u", SIGINT},
      {"Ctrl-C with Num Lock", "\x1b[99;133u", SIGINT},
      {"Ctrl-Shift-C", "\x1b[99;6u", SIGINT},
      {"Ctrl-Break", "\x1b[57362;5u", SIGINT},
      {"Ctrl-backslash", "\x1b[92;5u", SIGQUIT},
      {"right Ctrl-C", "\x1b[57448u\x1b[99;5u", SIGINT},
      {"Ctrl with a Cyrillic letter on the c key", "\x1b[1089::99;5u", SIGINT},
  };
  for (const Signal& c : cases) {
    InputDecoder decoder;
    SwitchOn(decoder);
    for (const Event& e : Decode(decoder, c.Bytes)) EXPECT_NE(e.VirtualKey, 'C') << c.Name;
    EXPECT_EQ(decoder.TakeSignal(), c.Number) << c.Name;
    EXPECT_EQ(decoder.TakeSignal(), 0) << c.Name;
  }
  for (const Case& c : {Case{"Ctrl-Alt-C", "\x1b[99;7u", {{true, 'C', 46, 'c', LCtrl | LAlt}}},
                        Case{"Ctrl-C released", "\x1b[99;5:3u", {{false, 'C', 46, 3, LCtrl}}}}) {
    InputDecoder decoder;
    SwitchOn(decoder);
    EXPECT_EQ(Decode(decoder, c.Bytes), c.Events) << c.Name;
    EXPECT_EQ(decoder.TakeSignal(), 0) << c.Name;
  }
}

// Interrupt keys read together give every signal, in turn, as the terminal would have
// raised them: the first is not lost to the one after it.
TEST(InputDecoder, InterruptKeysReadTogetherGiveEverySignal) {
  InputDecoder decoder;
  SwitchOn(decoder);
  EXPECT_EQ(Decode(decoder, "\x1b[99;5u\x1b[92;5u"), std::vector<Event>{});
  EXPECT_EQ(decoder.TakeSignal(), SIGINT);
  EXPECT_EQ(decoder.TakeSignal(), SIGQUIT);
  EXPECT_EQ(decoder.TakeSignal(), 0);
}

TEST(InputDecoder, FloodsAndEndlessSequencesEndInKeysOrNothing) {
  InputDecoder decoder;
  SwitchOn(decoder);
  std::string repeats;
  for (int i = 0; i < 10000; ++i) repeats += "\x1b[97;1:2;97u";
  EXPECT_EQ(Decode(decoder, repeats).size(), 10000u);
  EXPECT_EQ(Decode(decoder, "\x1b[" + std::string(1 << 20, '7') + "u\x1b[97u"),
            std::vector<Event>{A});
  EXPECT_EQ(Decode(decoder, "\x1b[" + std::string(1 << 20, ';') + "u\x1b[97u"),
            std::vector<Event>{A});
  EXPECT_EQ(Decode(decoder, "\x1b[" + std::string(1 << 20, ':') + "u\x1b[97u"),
            std::vector<Event>{A});
  EXPECT_FALSE(decoder.AwaitingRest());
}

// The answers to the query: flags first means the protocol, the device attributes
// alone mean none; either may come late, between keys, or torn.
TEST(InputDecoder, AnswersToTheQuery) {
  using P = InputDecoder::Protocol;
  struct Answer {
    const char* Name;
    std::string Bytes;
    P State;
    int DeviceAttributes;
    std::vector<Event> Events;
  } cases[] = {
      {"kitty's answers", "\x1b[?0u\x1b[?62;c", P::On, 1, {}},
      {"device attributes alone", "\x1b[?62;22c", P::Unsupported, 1, {}},
      {"flags after the device attributes are too late",
       "\x1b[?1;2c\x1b[?0u",
       P::Unsupported,
       1,
       {}},
      {"no answer yet", "y", P::Asked, 0, {Y}},
      {"keys before and between", "y\x1b[?0uy\x1b[?62;c", P::On, 1, {Y, Y}},
      {"legacy keys around", "\x1b[D\x1b[?62c\x1b[D", P::Unsupported, 1, {Left, Left}},
      {"a key of the protocol after the flags", "\x1b[?0u\x1b[97u", P::On, 0, {A}},
      {"a torn answer", "\x1b[?6"s + "2;c", P::Unsupported, 1, {}},
      {"other private sequences", "\x1b[?1;2$y\x1b[?25h", P::Asked, 0, {}},
  };
  for (const Answer& c : cases) {
    InputDecoder decoder;
    decoder.Asked();
    EXPECT_EQ(Decode(decoder, c.Bytes), c.Events) << c.Name;
    EXPECT_EQ(decoder.State(), c.State) << c.Name;
    EXPECT_EQ(decoder.TakeSwitchOn(), c.State == P::On) << c.Name;
    EXPECT_FALSE(decoder.TakeSwitchOn()) << c.Name;
    EXPECT_EQ(decoder.TakeDeviceAttributes(), c.DeviceAttributes) << c.Name;
  }
  // Not asked: answers are taken and nothing is switched on.
  InputDecoder decoder;
  EXPECT_EQ(Decode(decoder, "\x1b[?0u\x1b[?62;c"), std::vector<Event>{});
  EXPECT_EQ(decoder.State(), P::Unasked);
  EXPECT_FALSE(decoder.TakeSwitchOn());
}

// Pieces that come gapMs apart, as the keyboard takes them: the wait for the rest of a
// sequence runs out only when the clock has passed its deadline. Then a long silence.
std::vector<Event> DecodeTimed(InputDecoder& decoder, const std::vector<std::string>& pieces,
                               std::int64_t gapMs, std::int64_t startMs = 0) {
  std::int64_t now = startMs;
  auto expireByThen = [&] {
    if (const auto deadline = decoder.RestDeadline(); deadline && now >= *deadline)
      decoder.Timeout();
  };
  for (const std::string& piece : pieces) {
    now += gapMs;
    expireByThen();
    for (char c : piece) decoder.Push(static_cast<unsigned char>(c), now);
  }
  now += 10000;
  expireByThen();
  return Decode(decoder, "");
}

std::vector<std::string> Split(const std::string& bytes, std::size_t size) {
  std::vector<std::string> pieces;
  for (std::size_t i = 0; i < bytes.size(); i += size) pieces.push_back(bytes.substr(i, size));
  return pieces;
}

// While an answer is due, its bytes may come as slowly as a terminal over a slow line sends
// them: an ESC waits for the rest, and nothing of the answer is typed. An ESC that comes
// when none is due is the Esc key after the usual wait.
TEST(InputDecoder, AnAnswerThatComesSlowlyIsNeverTyped) {
  const std::string typed = "1 -3 2";
  InputDecoder plain;
  const std::vector<Event> keys = Decode(plain, typed);
  for (std::size_t piece : {1, 2, 3}) {
    for (std::int64_t gap : {0, 50, 400}) {
      InputDecoder decoder;
      decoder.Asked(0);
      std::vector<std::string> pieces = Split("\x1b[?62;22c", piece);
      pieces.push_back(typed);
      EXPECT_EQ(DecodeTimed(decoder, pieces, gap), keys)
          << piece << "-byte pieces, " << gap << " ms";
      EXPECT_EQ(decoder.State(), InputDecoder::Protocol::Unsupported);
    }
  }
  // Not asked, or asked long ago: a lone ESC is Esc after EscapeWaitMs.
  for (bool asked : {false, true}) {
    InputDecoder decoder;
    if (asked) decoder.Asked(0);
    EXPECT_EQ(DecodeTimed(decoder, {"\x1b", "x"}, InputDecoder::EscapeWaitMs + 1, asked ? 1000 : 0),
              (std::vector<Event>{Esc, {true, 'X', 45, 'x', 0}}))
        << asked;
  }
  // Esc pressed while the answer is due: once the answer has come, the Esc key follows.
  InputDecoder decoder;
  decoder.Asked(0);
  EXPECT_EQ(DecodeTimed(decoder, {"\x1b", "\x1b[?62c", "y"}, 100), (std::vector<Event>{Esc, Y}));
}

TEST(InputDecoder, CursorReportWhileOneIsExpected) {
  for (bool on : {false, true}) {
    InputDecoder decoder;
    if (on) SwitchOn(decoder);
    decoder.ExpectCursorReport(true);
    EXPECT_EQ(Decode(decoder, "y\x1b[12;40R"), std::vector<Event>{Y}) << on;
    const std::optional<CursorReport> report = decoder.TakeCursorReport();
    ASSERT_TRUE(report.has_value()) << on;
    EXPECT_EQ(report->Column, 39);
    EXPECT_EQ(report->Row, 11);
  }
}

// What the keyboard makes of the events: Alt with keypad digits types its byte when Alt
// is released, with Num Lock on and off, also when that release was lost.
using ProtocolKeyboardTest = MemoryConsoleTest;

std::vector<int> KeysOf(MemoryKeyboard& keyboard, const std::string& bytes) {
  InputDecoder decoder;
  SwitchOn(decoder);
  for (char c : bytes) decoder.Push(static_cast<unsigned char>(c));
  while (decoder.KeyCount() > 0) keyboard.PushKey(decoder.TakeKey());
  std::vector<int> keys;
  while (KeyPressed()) keys.push_back(ReadKey());
  return keys;
}

TEST_F(ProtocolKeyboardTest, AltWithKeypadDigitsTypesItsByte) {
  struct KeysCase {
    const char* Name;
    std::string Bytes;
    std::vector<int> Keys;
  } cases[] = {
      {"Alt + 6, 5 with Num Lock on",
       "\x1b[57443;129u\x1b[57405;131u\x1b[57405;131:3u\x1b[57404;131u\x1b[57404;131:3u\x1b[57443;"
       "131:3u",
       {65}},
      {"Alt + 6, 5 with Num Lock off",
       "\x1b[57443u\x1b[57418;3u\x1b[57418;3:3u\x1b[1;3E\x1b[1;3:3E\x1b[57443;3:3u",
       {65}},
      {"Alt + 5, 0 with Num Lock on",
       "\x1b[57443;129u\x1b[57404;131u\x1b[57399;131u\x1b[57443;131:3u",
       {'2'}},
      {"right Alt + 6, 5", "\x1b[57449u\x1b[57405;3u\x1b[57404;3u\x1b[57449;3:3u", {65}},
      {"grey cursor keys count as digits", "\x1b[57443u\x1b[1;3C\x1b[1;3E\x1b[57443;3:3u", {65}},
      {"lost Alt release, then a", "\x1b[57443u\x1b[57405;3u\x1b[57404;3u\x1b[97;;97u", {65, 'a'}},
      {"Alt + 0 gives nothing", "\x1b[57443u\x1b[57399;3u\x1b[57443;3:3u", {}},
      {"keypad digits without Alt", "\x1b[57405;129;54u\x1b[57405;129:3u", {'6'}},
      {"keypad Right without Alt", "\x1b[57418u", {0, 77}},
      {"Esc, Home, End, keypad Enter",
       "\x1b[27u\x1b[H\x1b[F\x1b[57414u",
       {27, 0, 71, 0, 79, 0, 28}},
      {"releases give nothing", "\x1b[97;1:3u\x1b[27;1:3u\x1b[57414;1:3u", {}},
      {"Cyrillic ya", "\x1b[1103;;1103u", {0xEF}},
  };
  for (const KeysCase& c : cases) {
    Open(10, 3);
    EXPECT_EQ(KeysOf(Keys(), c.Bytes), c.Keys) << c.Name;
  }
}
}  // namespace
