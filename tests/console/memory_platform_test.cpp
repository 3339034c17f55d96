// The memory console that the console tests stand on: cells, refused calls, the scroll
// with its clip, and the input queue.
#include "console/platform/memory_platform.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Screen = std::vector<std::string>;

// Drives one console object through both its halves, the cell grid and the input queue, and reads
// the results back. The grid tests write cells, then compare Rows for the bytes and AttributeRows
// for the cells that hold 0x1E. The queue tests push events first and read them in the same order,
// with Pause making the delayed ones visible.
TEST(MemoryPlatformTest, CallsAimedOutsideTheGridChangeNothing) {
  MemoryPlatform console(4, 2, '.');
  const unsigned char bytes[] = {'x', 'y'};
  // One position just past each edge: left, right, top and bottom. A call that starts outside must
  // be refused as a whole, not clipped: three cells from (-1, 0) would otherwise reach columns 0
  // and 1.
  for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 2}}) {
    console.SetCursorPosition(x, y);
    console.WriteCharacters(bytes, 2, x, y);
    console.FillCharacter('z', 3, x, y);
    console.FillAttribute(0x1E, 3, x, y);
    console.WriteAttribute(0x1E, x, y);
  }
  EXPECT_EQ(console.Rows(), (Screen{"....", "...."}));
  EXPECT_EQ(console.AttributeRows(0x1E), (Screen{"....", "...."}));
  EXPECT_EQ(console.CursorX(), 0);
  EXPECT_EQ(console.CursorY(), 0);
}

TEST(MemoryPlatformTest, CellWritesGoOnAtTheNextGridRowAndStopAtTheGridsEnd) {
  MemoryPlatform console(4, 2, '.');
  const unsigned char bytes[] = {'a', 'b', 'c', 'd', 'e', 'f'};
  console.WriteCharacters(bytes, 3, 2, 0);
  // Cell (3, 1) is the last of the grid, so one of the nine cells is filled and the other eight
  // are dropped.
  console.FillAttribute(0x1E, 9, 3, 1);
  EXPECT_EQ(console.Rows(), (Screen{"..ab", "c..."}));
  EXPECT_EQ(console.AttributeRows(0x1E), (Screen{"....", "...#"}));
}

TEST(MemoryPlatformTest, ScrollMovesTheSourceWithinTheClipAndFillsWhatItUncovers) {
  struct Case {
    CellRect clip;
    Screen rows, filled;
  } cases[] = {
      {{0, 0, 3, 3}, {"afgd", "ejkh", "i  l", "mnop"}, {"....", "....", ".##.", "...."}},
      {{1, 1, 2, 3}, {"abcd", "ejkh", "i  l", "mnop"}, {"....", "....", ".##.", "...."}},
      {{0, 0, 1, 3}, {"afcd", "ejgh", "i kl", "mnop"}, {"....", "....", ".#..", "...."}},
  };
  const unsigned char cells[] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p'};
  for (const Case& c : cases) {
    MemoryPlatform console(4, 4);
    console.WriteCharacters(cells, 16, 0, 0);
    // The block fg over jk moves up one row. With the whole grid as clip, fg lands in row 0, jk in
    // row 1, and row 2 is filled. A clip from row 1 down leaves row 0 as it was, and a clip of
    // columns 0 and 1 lets only f, j and the blank under them through.
    console.Scroll({1, 1, 2, 2}, c.clip, 1, 0, ' ', 0x1E);
    EXPECT_EQ(console.Rows(), c.rows);
    EXPECT_EQ(console.AttributeRows(0x1E), c.filled);
  }
}

TEST(MemoryPlatformTest, EventsPushedForLaterAppearAfterThatManyPauses) {
  MemoryPlatform console(4, 2);
  console.Type("a");
  console.PushOtherEvent();
  console.PushKey({true, 'B', 48, 'b', 0}, 2);
  InputRecord record;
  EXPECT_EQ(console.GetNumberOfInputEvents(), 3u);
  ASSERT_TRUE(console.ReadInput(record));
  EXPECT_TRUE(record.KeyEvent.KeyDown);
  EXPECT_EQ(record.KeyEvent.AsciiChar, 'a');
  EXPECT_EQ(record.KeyEvent.VirtualKeyCode, 'A');
  ASSERT_TRUE(console.ReadInput(record));
  EXPECT_FALSE(record.KeyEvent.KeyDown);
  ASSERT_TRUE(console.ReadInput(record));
  EXPECT_EQ(record.EventType, InputRecord::Other);
  // The key held for two pauses is still queued, but it is not counted and the read below refuses
  // it.
  EXPECT_EQ(console.GetNumberOfInputEvents(), 0u);
  EXPECT_FALSE(console.ReadInput(record));
  console.Pause();
  console.Pause();
  EXPECT_EQ(console.GetNumberOfInputEvents(), 1u);
  ASSERT_TRUE(console.ReadInput(record));
  EXPECT_EQ(record.KeyEvent.AsciiChar, 'b');
}

TEST(MemoryPlatformTest, TypedControlBytesAreCtrlWithALetter) {
  MemoryPlatform console(4, 2);
  console.Type("\x19\r");
  InputRecord record;
  ASSERT_TRUE(console.ReadInput(record));
  EXPECT_EQ(record.KeyEvent.VirtualKeyCode, 'Y');
  EXPECT_EQ(record.KeyEvent.ControlKeyState, LeftCtrlPressed);
  console.ReadInput(record);
  ASSERT_TRUE(console.ReadInput(record));
  EXPECT_EQ(record.KeyEvent.VirtualKeyCode, 13);
  EXPECT_EQ(record.KeyEvent.ControlKeyState, 0u);
}

}  // namespace
