// The memory screen that the console tests stand on: cells, refused calls and the scroll
// with its clip.
#include "tests/console/memory_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Screen = std::vector<std::string>;

// Writes to small grids and compares the bytes through Rows and the attributes through
// AttributeRows, where # marks a cell holding 0x1E. Each grid starts in attribute 7, so a mark can
// come only from the calls under test.
TEST(MemoryScreenTest, CallsAimedOutsideTheGridChangeNothing) {
  MemoryScreen console(4, 2, '.');
  const unsigned char bytes[] = {'x', 'y'};
  // One position past each edge. ForCells checks the start before it counts, so a run from (-1, 0)
  // does not spill into column 0.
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

TEST(MemoryScreenTest, CellWritesGoOnAtTheNextGridRowAndStopAtTheGridsEnd) {
  MemoryScreen console(4, 2, '.');
  const unsigned char bytes[] = {'a', 'b', 'c', 'd', 'e', 'f'};
  // Two bytes fit in row 0 from column 2; the third goes to column 0 of row 1.
  console.WriteCharacters(bytes, 3, 2, 0);
  console.FillAttribute(0x1E, 9, 3, 1);
  EXPECT_EQ(console.Rows(), (Screen{"..ab", "c..."}));
  EXPECT_EQ(console.AttributeRows(0x1E), (Screen{"....", "...#"}));
}

TEST(MemoryScreenTest, ScrollMovesTheSourceWithinTheClipAndFillsWhatItUncovers) {
  struct Case {
    CellRect clip;
    Screen rows, filled;
  } cases[] = {
      {{0, 0, 3, 3}, {"afgd", "ejkh", "i  l", "mnop"}, {"....", "....", ".##.", "...."}},
      {{1, 1, 2, 3}, {"abcd", "ejkh", "i  l", "mnop"}, {"....", "....", ".##.", "...."}},
      {{0, 0, 1, 3}, {"afcd", "ejgh", "i kl", "mnop"}, {"....", "....", ".#..", "...."}},
  };
  const unsigned char cells[] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h',
                                 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p'};
  for (const Case& c : cases) {
    MemoryScreen console(4, 4);
    console.WriteCharacters(cells, 16, 0, 0);
    // The block moves up one row. Its cells take their attribute 7 along, so only source cells
    // inside the clip that nothing landed on show as #.
    console.Scroll({1, 1, 2, 2}, c.clip, 1, 0, ' ', 0x1E);
    EXPECT_EQ(console.Rows(), c.rows);
    EXPECT_EQ(console.AttributeRows(0x1E), c.filled);
  }
}

}  // namespace
