// The keyboard: key events to key bytes, extended keys, Alt with keypad digits, the
// events that are dropped, the wait of ReadKey, and the remap of extended keys with
// every row of its table and of CtrlKeypadKeys.
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "console/keyboard.h"
#include "memory_console.h"

namespace {

using KeyboardTest = MemoryConsoleTest;

constexpr KeyEventRecord AltDown{true, 18, 56, 0, LeftAltPressed};
constexpr KeyEventRecord AltUp{false, 18, 56, 0, 0};

// A keypad digit typed while left Alt is held: the keypad keys give no character then.
KeyEventRecord AltKeypad(std::uint16_t scanCode) { return {true, 0, scanCode, 0, LeftAltPressed}; }

std::vector<int> ReadKeys(int count) {
  std::vector<int> keys;
  keys.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) keys.push_back(ReadKey());
  return keys;
}

TEST_F(KeyboardTest, KeysGiveTheirBytesExtendedKeysZeroThenTheirCode) {
  struct Case {
    const char* name;
    KeyEventRecord key;
    std::vector<int> bytes;
  } cases[] = {
      {"a", {true, 'A', 30, 'a', 0}, {'a'}},
      {"Esc", {true, 27, 1, 27, 0}, {27}},
      {"Left", LeftKey, {0, 75}},
      {"Ctrl-Left", With(LeftKey, LeftCtrlPressed), {0, 115}},
      {"F1", F1Key, {0, 59}},
      {"Shift-F1", With(F1Key, ShiftPressed), {0, 84}},
      {"F12", F12Key, {0, 134}},
      {"keypad Enter", KeypadEnterKey, {0, 28}},
      {"keypad /", KeypadSlashKey, {0, 53}},
      {"Tab", {true, 9, 15, 9, 0}, {9}},
      {"Shift-Tab", ShiftTabKey, {0, 15}},
      {"left Alt-1", {true, '1', 2, '1', LeftAltPressed}, {0, 120}},
      // Right Alt (AltGr) with a character is that character.
      {"right Alt-q", {true, 'Q', 16, 'q', RightAltPressed}, {'q'}},
  };
  for (const Case& c : cases) {
    Open(10, 3);
    Press(c.key);
    EXPECT_EQ(ReadKeys(static_cast<int>(c.bytes.size())), c.bytes) << c.name;
    EXPECT_FALSE(KeyPressed()) << c.name;
  }
}

TEST_F(KeyboardTest, ModifierKeysKeyUpsAndOtherEventsAreDropped) {
  Open(10, 3);
  for (std::uint16_t modifier : std::initializer_list<std::uint16_t>{16, 17, 18, 20, 144, 145}) {
    Keys().PushKey({true, modifier, 0, 0, 0});
  }
  Keys().PushOtherEvent();
  Keys().PushKey({false, 'X', 45, 'x', 0});
  Keys().PushOtherEvent();
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(Keys().GetNumberOfInputEvents(), 0u);
  Keys().PushKey({true, 'Y', 21, 'y', 0});
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'y');
}

TEST_F(KeyboardTest, APendingKeyStaysUntilReadKeyTakesIt) {
  Open(10, 3);
  Press({true, 'A', 30, 'a', 0});
  EXPECT_TRUE(KeyPressed());
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ScanCode, 'a');
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(ScanCode, 0);
}

TEST_F(KeyboardTest, ReadKeyPausesBetweenPollsUntilAKeyArrives) {
  Open(10, 3);
  Keys().PushKey({true, 'A', 30, 'a', 0}, 3);
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(Keys().PauseCount(), 3);
}

TEST_F(KeyboardTest, AltWithKeypadDigitsComposesAByteWhenAltIsReleased) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> scanCodes;
    int expected;
  } cases[] = {
      {"6 5", {77, 76}, 65},
      {"0 6 5", {82, 77, 76}, 65},
      {"3 2 1 (modulo 256)", {81, 80, 79}, 65},
      {"2 5 5", {80, 76, 76}, 255},
      {"1 2 8", {79, 80, 72}, 128},
  };
  for (const Case& c : cases) {
    Open(10, 3);
    Keys().PushKey(AltDown);
    for (std::uint16_t scanCode : c.scanCodes) Press(AltKeypad(scanCode));
    EXPECT_FALSE(KeyPressed()) << c.name;
    EXPECT_TRUE(DoingNumChars) << c.name;
    Keys().PushKey(AltUp);
    ASSERT_TRUE(KeyPressed()) << c.name;
    EXPECT_EQ(ReadKey(), c.expected) << c.name;
    EXPECT_FALSE(DoingNumChars) << c.name;
    EXPECT_EQ(DoingNumCode, 0) << c.name;
  }
}

TEST_F(KeyboardTest, TheGreyCursorKeysWithAltCountAsKeypadDigits) {
  Open(10, 3);
  Keys().PushKey(AltDown);
  Press(With(RightKey, LeftAltPressed));  // scan 77: 6
  Press(AltKeypad(76));                   // 5
  Keys().PushKey(AltUp);
  EXPECT_EQ(ReadKey(), 65);
}

TEST_F(KeyboardTest, AComposedZeroDeliversNothing) {
  Open(10, 3);
  Keys().PushKey(AltDown);
  Press(AltKeypad(82));
  Keys().PushKey(AltUp);
  EXPECT_FALSE(KeyPressed());
  Press({true, 'Z', 44, 'z', 0});
  EXPECT_EQ(ReadKey(), 'z');
}

TEST_F(KeyboardTest, RemapCoversEveryRowAndTheFirstModifierDownDecides) {
  constexpr std::uint8_t Alt = LeftAltPressed, RAlt = RightAltPressed, Ctrl = LeftCtrlPressed,
                         RCtrl = RightCtrlPressed, Shift = ShiftPressed;
  struct Case {
    std::uint8_t scan, state, expected;
  } cases[] = {
      // Alt: 1 to 0, -, =; Enter; /; F1 to F10; the grey keys; F11, F12.
      {2, Alt, 120},
      {7, Alt, 125},
      {13, Alt, 131},
      {28, Alt, 166},
      {53, Alt, 164},
      {59, Alt, 104},
      {68, RAlt, 113},
      {71, Alt, 151},
      {72, Alt, 152},
      {73, Alt, 153},
      {75, Alt, 155},
      {77, Alt, 157},
      {79, Alt, 159},
      {80, Alt, 160},
      {81, Alt, 161},
      {82, Alt, 162},
      {83, Alt, 163},
      {87, Alt, 139},
      {88, RAlt, 140},
      // Alt leaves unlisted keys as they are: Esc, keypad -, keypad 5, keypad +, Tab.
      {1, Alt, 1},
      {74, Alt, 74},
      {76, Alt, 76},
      {78, Alt, 78},
      {15, Alt, 15},
      // Ctrl: Tab, /, keypad *, F1 to F10, the keypad block, F11, F12.
      {15, Ctrl, 148},
      {53, Ctrl, 149},
      {55, RCtrl, 150},
      {59, Ctrl, 94},
      {68, Ctrl, 103},
      {71, Ctrl, 119},
      {72, Ctrl, 141},
      {73, Ctrl, 132},
      {74, Ctrl, 142},
      {75, Ctrl, 115},
      {76, Ctrl, 143},
      {77, Ctrl, 116},
      {78, Ctrl, 78},
      {79, Ctrl, 117},
      {80, Ctrl, 145},
      {81, Ctrl, 118},
      {82, Ctrl, 146},
      {83, RCtrl, 147},
      {87, Ctrl, 137},
      {88, Ctrl, 138},
      {2, Ctrl, 2},
      {28, Ctrl, 28},
      // Shift: F1 to F10, F11, F12; others unchanged.
      {59, Shift, 84},
      {68, Shift, 93},
      {87, Shift, 135},
      {88, Shift, 136},
      {15, Shift, 15},
      {71, Shift, 71},
      // No modifier: F11, F12; others unchanged.
      {87, 0, 133},
      {88, 0, 134},
      {59, 0, 59},
      {72, 0, 72},
      // Alt before Ctrl before Shift, even where only a later one lists the key.
      {15, Alt | Ctrl, 15},
      {59, Alt | Shift, 104},
      {59, Ctrl | Shift, 94},
      {87, Ctrl | Shift, 137},
      {55, Alt | Ctrl, 55},
      {60, Shift | 0x20, 85},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RemapScanCode(c.scan, c.state), c.expected)
        << "scan " << int(c.scan) << ", state " << int(c.state);
  }
}

}  // namespace
