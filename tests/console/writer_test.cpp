// The console writer: runs and control bytes, the wrap, the scroll of the window, the
// cut of a run at the right edge, and the code page around each write.
#include <gtest/gtest.h>

#include "console/writer.h"
#include "memory_console.h"

namespace {

using WriterTest = MemoryConsoleTest;

TEST_F(WriterTest, ControlBytesAndRunsOnAFiveByThreeWindow) {
  struct Case {
    const char* bytes;
    Screen rows;
    Cursor cursor;
  } cases[] = {
      // A line as wide as the window with its CR LF is followed directly by the next.
      {"abcde\r\nfg", {"abcde", "fg   ", "     "}, {2, 1}},
      // LF alone keeps the column; after a full row it moves down two rows.
      {"ab\ncd", {"ab   ", "  cd ", "     "}, {4, 1}},
      {"abcde\nf", {"abcde", "     ", "f    "}, {1, 2}},
      // CR alone returns to the left edge of the same row.
      {"abc\rX", {"Xbc  ", "     ", "     "}, {1, 0}},
      // BEL changes nothing.
      {"ab\acd", {"abcd ", "     ", "     "}, {4, 0}},
      // BS never passes the left edge and erases nothing.
      {"\b\bx", {"x    ", "     ", "     "}, {1, 0}},
      {"abc\b\bX", {"aXc  ", "     ", "     "}, {2, 0}},
      // Tab is not expanded: it is shown as the character of byte 9.
      {"a\tb", {"a\tb  ", "     ", "     "}, {3, 0}},
      // A run that passes the right edge goes on at the left edge of the next row; one
      // that ends in the rightmost column waits for the next byte to wrap.
      {"abcdefg", {"abcde", "fg   ", "     "}, {2, 1}},
      {"abcdefghij\r\nk", {"abcde", "fghij", "k    "}, {1, 2}},
  };
  for (const Case& c : cases) {
    Open(5, 3);
    Draw(c.bytes);
    EXPECT_EQ(Display().Rows(), c.rows) << c.bytes;
    EXPECT_EQ(ConsoleCursor(), c.cursor) << c.bytes;
  }
}

TEST_F(WriterTest, CarriageReturnAndBackspaceStopAtTheWindowsLeftEdge) {
  Open(6, 2, CellRect{2, 0, 5, 1}, '.');
  Display().SetCursorPosition(2, 0);
  Draw("abc\rX\b\bY");
  EXPECT_EQ(Display().Rows(), (Screen{"..Ybc.", "......"}));
  EXPECT_EQ(ConsoleCursor(), Cursor(3, 0));
}

TEST_F(WriterTest, WritingPastTheBottomScrollsOnlyTheWindow) {
  Open(6, 5, CellRect{1, 1, 4, 3}, '.', 0x1E);
  Display().SetCursorPosition(1, 1);
  Draw("ab\r\ncd\r\nef\r\ngh");
  // The top line is lost, the new bottom line is blank in TextAttr, and the cells
  // around the window keep their bytes and attributes.
  EXPECT_EQ(Display().Rows(), (Screen{
                                  "......",
                                  ".cd...",
                                  ".ef...",
                                  ".gh  .",
                                  "......",
                              }));
  EXPECT_EQ(Display().AttributeRows(0x1E), (Screen{
                                               "......",
                                               ".##...",
                                               ".##...",
                                               ".####.",
                                               "......",
                                           }));
  EXPECT_EQ(ConsoleCursor(), Cursor(3, 3));
}

TEST_F(WriterTest, ARunPassingTheRightEdgeIsCutAtTheEdgeAndScrollsAtTheBottom) {
  Open(7, 4, CellRect{1, 0, 5, 2}, '.', 0x1E);
  Display().SetCursorPosition(4, 1);
  Draw("abcdefghij");
  EXPECT_EQ(Display().Rows(), (Screen{
                                  "....ab.",
                                  ".cdefg.",
                                  ".hij  .",
                                  ".......",
                              }));
  EXPECT_EQ(Display().AttributeRows(0x1E), (Screen{
                                               "....##.",
                                               ".#####.",
                                               ".#####.",
                                               ".......",
                                           }));
  EXPECT_EQ(ConsoleCursor(), Cursor(4, 2));
}

TEST_F(WriterTest, AWriteEndingInTheRightmostColumnWrapsWithTheNextByte) {
  // The grid is wider than the window, so the cursor can wait just right of it.
  Open(6, 3, CellRect{0, 0, 4, 2});
  Draw("abcde");
  EXPECT_EQ(ConsoleCursor(), Cursor(5, 0));
  Draw("f");
  EXPECT_EQ(Display().Rows(), (Screen{"abcde ", "f     ", "      "}));
  EXPECT_EQ(ConsoleCursor(), Cursor(1, 1));
}

TEST_F(WriterTest, ACharacterInTheBottomRightCellScrollsAtOnce) {
  Open(3, 2, '.');
  CurrX = 3;
  CurrY = 2;
  WriteChar('x');
  EXPECT_EQ(Display().Rows(), (Screen{"..x", "   "}));
  EXPECT_EQ(CurrX, 1u);
  EXPECT_EQ(CurrY, 2u);
}

// A cursor that stands rows below the window (a window that shrank under it) comes back
// to the window's bottom row with the next byte: the window scrolls once per row passed.
TEST_F(WriterTest, ACursorBelowTheWindowScrollsItOncePerRow) {
  Open(4, 5, CellRect{0, 0, 3, 1}, '.');
  Draw("ab\r\ncd");
  Display().SetCursorPosition(0, 3);
  Draw("\r");
  EXPECT_EQ(Display().Rows(), (Screen{"    ", "    ", "....", "....", "...."}));
  EXPECT_EQ(ConsoleCursor(), Cursor(0, 1));
}

TEST_F(WriterTest, RemoveLineMovesTheRowsBelowUp) {
  Open(3, 3);
  Draw("abc\r\ndef\r\nghi");
  RemoveLine(2);
  EXPECT_EQ(Display().Rows(), (Screen{"abc", "ghi", "   "}));
}

TEST_F(WriterTest, TheControlBytesActedOnAreToldToThePlatform) {
  Open(10, 3);
  Draw("a\a\bb\r\nc");
  EXPECT_EQ(Display().ControlBytes(), "\a\b\r\n");
}

TEST_F(WriterTest, EachWriteDrawsInTheAnsiCodePageAndRestoresTheOutputCodePage) {
  Open(10, 3);
  Draw("\x8f\xe0\xa8\r\n");
  EXPECT_EQ(Display().OutputCPChanges(),
            (std::vector<std::uint32_t>{MemoryScreen::AnsiCP, MemoryScreen::InitialOutputCP}));
  EXPECT_EQ(Display().OutputCPOfLastWrite(), MemoryScreen::AnsiCP);
  EXPECT_EQ(Display().GetOutputCP(), MemoryScreen::InitialOutputCP);
  EXPECT_EQ(Display().Row(0), "\x8f\xe0\xa8       ");
}

}  // namespace
