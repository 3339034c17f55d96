// The window model: set-up from the console, the cursor operations and ClrScr.
#include <gtest/gtest.h>

#include "console/window.h"
#include "memory_console.h"

namespace {

using WindowTest = MemoryConsoleTest;

TEST_F(WindowTest, SetUpTakesTheVisibleWindowFromOneAndTheAttributesLowByte) {
  // CellRect holds zero-based left, top, right and bottom, the last two inclusive, so 2, 1, 6, 3
  // becomes 3, 2, 7, 4 when counted from one.
  Open(10, 6, CellRect{2, 1, 6, 3});
  // The bits above the low byte must be dropped: 0x31E leaves 0x1E in TextAttr.
  Display().SetAttribute(0x31E);
  SetUpWindow();
  EXPECT_EQ(WindMinX, 3u);
  EXPECT_EQ(WindMinY, 2u);
  EXPECT_EQ(WindMaxX, 7u);
  EXPECT_EQ(WindMaxY, 4u);
  EXPECT_EQ(TextAttr, 0x1E);
}

TEST_F(WindowTest, ScreenCursorCountsFromOne) {
  Open(6, 4);
  Display().SetCursorPosition(3, 2);
  GetScreenCursor();
  EXPECT_EQ(CurrX, 4u);
  EXPECT_EQ(CurrY, 3u);
  SetScreenCursor(6, 1);
  EXPECT_EQ(ConsoleCursor(), Cursor(5, 0));
}

TEST_F(WindowTest, ClrScrBlanksOnlyTheWindowInTextAttrAndHomesTheCursor) {
  Open(8, 5, CellRect{2, 1, 5, 3}, '.', 0x1E);
  // The cursor starts outside the window, so homing it to the window's corner (2, 1) is a visible
  // move.
  Display().SetCursorPosition(7, 4);
  ClrScr();
  EXPECT_EQ(Display().Rows(), (Screen{
                                  "........",
                                  "..    ..",
                                  "..    ..",
                                  "..    ..",
                                  "........",
                              }));
  // A # marks a cell whose attribute is 0x1E; the dots show that the border keeps its own.
  EXPECT_EQ(Display().AttributeRows(0x1E), (Screen{
                                               "........",
                                               "..####..",
                                               "..####..",
                                               "..####..",
                                               "........",
                                           }));
  EXPECT_EQ(ConsoleCursor(), Cursor(2, 1));
}

TEST_F(WindowTest, GotoXYCountsFromTheWindowAndIgnoresCellsOutsideIt) {
  // The window is 4 columns by 3 rows at grid cell (2, 1); the cursor starts outside it.
  struct Case {
    std::uint32_t x, y;
    // Zero-based grid cell: {4, 3} gives 2 + 4 - 1 = 5 and 1 + 3 - 1 = 3. A refused move leaves
    // the start, (7, 4).
    Cursor expected;
  } cases[] = {
      {1, 1, {2, 1}}, {4, 3, {5, 3}}, {2, 2, {3, 2}},     {0, 1, {7, 4}},           {1, 0, {7, 4}},
      {5, 1, {7, 4}}, {1, 4, {7, 4}}, {255, 255, {7, 4}}, {0xFFFFFFFFu, 1, {7, 4}},
  };
  // The largest x guards against wraparound: 3 + 0xFFFFFFFF - 1 is 1 in 32 bits, which a check
  // against the right edge alone would accept.
  for (const Case& c : cases) {
    Open(8, 5, CellRect{2, 1, 5, 3});
    Display().SetCursorPosition(7, 4);
    GotoXY32(c.x, c.y);
    EXPECT_EQ(ConsoleCursor(), c.expected) << "GotoXY32(" << c.x << ", " << c.y << ")";
  }
}

TEST_F(WindowTest, GotoXYWidensItsBytes) {
  Open(8, 5, CellRect{2, 1, 5, 3});
  GotoXY(3, 2);
  EXPECT_EQ(ConsoleCursor(), Cursor(4, 2));
  // Column 0 is ignored, so the cursor stays where the call before put it.
  GotoXY(0, 2);
  EXPECT_EQ(ConsoleCursor(), Cursor(4, 2));
}

}  // namespace
