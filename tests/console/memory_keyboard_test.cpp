// The memory keyboard that the console tests stand on: its input queue, with events held
// back for a number of pauses, and typed bytes as keys.
#include "tests/console/memory_keyboard.h"

#include <gtest/gtest.h>

namespace {

// Checks how the queue counts pauses and which key records Type makes. Events are read in the
// order they were pushed, and one that is held back becomes visible only through calls to Pause.
TEST(MemoryKeyboardTest, EventsPushedForLaterAppearAfterThatManyPauses) {
  MemoryKeyboard keyboard;
  keyboard.Type("a");
  keyboard.PushOtherEvent();
  keyboard.PushKey({true, 'B', 48, 'b', 0}, 2);
  InputRecord record;
  // Type gave a press and a release, so with the other event three are visible; counting stops at
  // the key held for two pauses.
  EXPECT_EQ(keyboard.GetNumberOfInputEvents(), 3u);
  ASSERT_TRUE(keyboard.ReadInput(record));
  EXPECT_TRUE(record.KeyEvent.KeyDown);
  EXPECT_EQ(record.KeyEvent.AsciiChar, 'a');
  EXPECT_EQ(record.KeyEvent.VirtualKeyCode, 'A');
  ASSERT_TRUE(keyboard.ReadInput(record));
  EXPECT_FALSE(record.KeyEvent.KeyDown);
  ASSERT_TRUE(keyboard.ReadInput(record));
  EXPECT_EQ(record.EventType, InputRecord::Other);
  EXPECT_EQ(keyboard.GetNumberOfInputEvents(), 0u);
  EXPECT_FALSE(keyboard.ReadInput(record));
  keyboard.Pause();
  keyboard.Pause();
  EXPECT_EQ(keyboard.GetNumberOfInputEvents(), 1u);
  ASSERT_TRUE(keyboard.ReadInput(record));
  EXPECT_EQ(record.KeyEvent.AsciiChar, 'b');
}

TEST(MemoryKeyboardTest, TypedControlBytesAreCtrlWithALetter) {
  MemoryKeyboard keyboard;
  keyboard.Type("\x19\r");
  InputRecord record;
  ASSERT_TRUE(keyboard.ReadInput(record));
  // 0x19 is 25, and 25 - 1 + 'A' gives Y.
  EXPECT_EQ(record.KeyEvent.VirtualKeyCode, 'Y');
  EXPECT_EQ(record.KeyEvent.ControlKeyState, LeftCtrlPressed);
  // Takes the release of Ctrl-Y, so that the next record is the press of Enter.
  keyboard.ReadInput(record);
  ASSERT_TRUE(keyboard.ReadInput(record));
  EXPECT_EQ(record.KeyEvent.VirtualKeyCode, 13);
  EXPECT_EQ(record.KeyEvent.ControlKeyState, 0u);
}

}  // namespace
