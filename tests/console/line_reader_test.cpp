// The line reader: typing with echo, the editing keys, the limits of a line, and the
// code page around a line read.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "console/line_reader.h"
#include "memory_console.h"

namespace {

// One step of typing: text (each byte a key press), one key, or the window changing to
// a rectangle of the grid, with its size event.
using Step = std::variant<std::string, KeyEventRecord, CellRect>;

// Queues keys in the memory keyboard, reads one line through ReadLine and compares the returned
// bytes, and in most tests the grid rows or the cursor, with what is expected. Open comes first,
// since it makes a new screen and keyboard; the whole queue is filled before ReadLine runs. It has
// to hold an Enter, because a pause with nothing queued aborts the test program. Window changes
// travel in the same queue as the keys and so take effect between two of them.
class LineReaderTest : public MemoryConsoleTest {
 protected:
  void Queue(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      if (const auto* text = std::get_if<std::string>(&step)) {
        Keys().Type(*text);
      } else if (const auto* window = std::get_if<CellRect>(&step)) {
        Resize(*window);
      } else {
        Press(std::get<KeyEventRecord>(step));
      }
    }
  }
  // The rectangle is captured by value because the lambda runs only when the size event is read,
  // when the caller's list of steps may be gone. The grid keeps the size given to Open.
  void Resize(const CellRect& window) {
    Keys().PushSize([this, window] { Display().SetWindow(window); });
  }
};

TEST_F(LineReaderTest, EditingKeysOnATenColumnWindow) {
  // Every case is ended with Enter.
  struct Case {
    const char* name;
    // A literal is split after a hex escape when a hex digit follows: \x1b and d written together
    // would be one escape, not Esc and a letter.
    std::vector<Step> steps;
    std::string line;
    std::string firstRow;
  } cases[] = {
      {"typing", {"1 -3 2"}, "1 -3 2", "1 -3 2    "},
      {"Backspace at the end", {"abc\b\b"}, "a", "a         "},
      {"Ctrl-S as Backspace", {"abc\x13"}, "ab", "ab        "},
      {"Backspace on an empty line", {"\b"}, "", "          "},
      {"Backspace after Left does nothing", {"abc", LeftKey, "\b"}, "abc", "abc       "},
      {"typing after Left overwrites", {"abc", LeftKey, LeftKey, "X"}, "aXc", "aXc       "},
      {"Left at the start does nothing", {"a", LeftKey, LeftKey, "b"}, "b", "b         "},
      {"Home and End", {"abc", HomeKey, "X", EndKey, "Y"}, "XbcY", "XbcY      "},
      {"Right redraws the byte it passes", {"abc", HomeKey, RightKey, "X"}, "aXc", "aXc       "},
      {"Right at the end does nothing", {"ab", RightKey, "c"}, "abc", "abc       "},
      {"Esc erases the line",
       {"abc", LeftKey, LeftKey,
        "\x1b"
        "d"},
       "d",
       "d         "},
      {"Ctrl-Y erases the line",
       {"abc\x19"
        "de"},
       "de",
       "de        "},
      {"Ctrl-Z is ignored",
       {"a\x1a"
        "b"},
       "ab",
       "ab        "},
      {"Tab is stored and shown as byte 9", {"a\tb"}, "a\tb", "a\tb       "},
      {"keypad / types a slash", {"1", KeypadSlashKey, "2"}, "1/2", "1/2       "},
      {"extended keys are ignored",
       {"a", UpKey, DownKey, PgUpKey, PgDnKey, InsKey, DelKey, F1Key, F12Key,
        With(LeftKey, LeftCtrlPressed), With(F1Key, LeftAltPressed), ShiftTabKey, "b"},
       "ab",
       "ab        "},
  };
  for (const Case& c : cases) {
    Open(10, 3);
    Queue(c.steps);
    Keys().Type("\r");
    EXPECT_EQ(ReadLine(), c.line + "\r\n") << c.name;
    EXPECT_EQ(Display().Row(0), c.firstRow) << c.name;
    EXPECT_EQ(ConsoleCursor(), Cursor(0, 1)) << c.name;
  }
}

// A window that changes size while a line is read: the line is drawn again from its
// start at the new width, the cursor at the edit position, so that the rows show the
// line that is read; only Home, Left and Backspace in the leftmost column leave the
// cursor on its row until then.
TEST_F(LineReaderTest, TheLineIsDrawnAgainWhenTheWindowChangesSize) {
  const CellRect wide{0, 0, 9, 3}, narrow{0, 0, 2, 3}, oneCell{0, 0, 0, 0};
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string line;
    Screen rows;
    // Enter moves down from the edit position, not from the end of the text. Typed on at 3
    // columns, six bytes fill rows 0 and 1, the position wraps to row 2 and Enter gives row 3.
    // With X typed over the fifth byte the position is still in row 1, so Enter gives row 2.
    Cursor cursor;
  } cases[] = {
      {"through 3 columns and back",
       {"1 -3", narrow, wide, " 2"},
       "1 -3 2",
       {"1 -3 2    ", "          ", "          ", "          "},
       {0, 1}},
      {"through one cell and back",
       {"1 -3", oneCell, wide, " 2"},
       "1 -3 2",
       {"1 -3 2    ", "          ", "          ", "          "},
       {0, 1}},
      {"typed on at 3 columns",
       {"1 -3", narrow, " 2"},
       "1 -3 2",
       {"1 -       ", "3 2       ", "          ", "          "},
       {0, 3}},
      {"the edit position kept",
       {"abcdef", LeftKey, LeftKey, narrow, "X"},
       "abcdXf",
       {"abc       ", "dXf       ", "          ", "          "},
       {0, 2}},
      {"Backspace at 3 columns, then wider",
       {"abcd", narrow, "\b", wide, "e"},
       "abce",
       {"abce      ", "          ", "          ", "          "},
       {0, 1}},
      {"Home in the leftmost column, then wider",
       {"abcd", narrow, HomeKey, "X", wide},
       "Xbcd",
       {"Xbcd      ", "          ", "          ", "          "},
       {0, 1}},
  };
  for (const Case& c : cases) {
    Open(10, 4);
    Queue(c.steps);
    Keys().Type("\r");
    EXPECT_EQ(ReadLine(), c.line + "\r\n") << c.name;
    EXPECT_EQ(Display().Rows(), c.rows) << c.name;
    EXPECT_EQ(ConsoleCursor(), c.cursor) << c.name;
  }
}

TEST_F(LineReaderTest, EnterInTheMiddleEndsTheWholeLine) {
  Open(10, 3);
  Queue({"abc", LeftKey, LeftKey, "\r"});
  EXPECT_EQ(ReadLine(), "abc\r\n");
  EXPECT_EQ(ConsoleCursor(), Cursor(0, 1));
}

TEST_F(LineReaderTest, KeypadEnterEndsTheLine) {
  Open(10, 3);
  // This key has the enhanced flag like the arrow keys, but its character is 13, and that must be
  // enough to end the line.
  Queue({"7", KeypadEnterKey});
  EXPECT_EQ(ReadLine(), "7\r\n");
}

TEST_F(LineReaderTest, AltWithKeypadSixAndFiveTypesA) {
  Open(10, 3);
  // Alt is pushed as a press alone, so that it is still down while the digits arrive; its release
  // below completes the number, 6 * 10 + 5 = 65, the byte A. The digit keys carry character 0 and
  // differ only in scan code.
  Keys().PushKey({true, 18, 56, 0, LeftAltPressed});
  Press({true, 0, 77, 0, LeftAltPressed});
  Press({true, 0, 76, 0, LeftAltPressed});
  Keys().PushKey({false, 18, 56, 0, 0});
  Keys().Type("\r");
  EXPECT_EQ(ReadLine(), "A\r\n");
  EXPECT_EQ(Display().Row(0), "A         ");
}

TEST_F(LineReaderTest, TheEchoStartsAtTheConsoleCursor) {
  Open(10, 3);
  Display().SetCursorPosition(4, 1);
  Keys().Type("12\r");
  EXPECT_EQ(ReadLine(), "12\r\n");
  EXPECT_EQ(Display().Rows(), (Screen{"          ", "    12    ", "          "}));
  EXPECT_EQ(ConsoleCursor(), Cursor(0, 2));
}

TEST_F(LineReaderTest, ALineAsWideAsTheWindowLeavesOneBlankRow) {
  // The dots tell untouched cells from written blanks. The fifth byte fills row 0 and the cursor
  // goes on to row 1; Enter then moves it to row 2, so row 1 keeps its dots.
  Open(5, 4, '.');
  Keys().Type("abcde\r");
  EXPECT_EQ(ReadLine(), "abcde\r\n");
  EXPECT_EQ(Display().Rows(), (Screen{"abcde", ".....", ".....", "....."}));
  EXPECT_EQ(ConsoleCursor(), Cursor(0, 2));
}

TEST_F(LineReaderTest, BackspaceInTheLeftmostColumnStaysOnItsRow) {
  Open(5, 3);
  // The f stands alone in row 1. The first Backspace erases it and reaches column 0; the second
  // shortens the line without going back up, so Enter leads from row 1 to row 2.
  Keys().Type("abcdef\b\b\r");
  EXPECT_EQ(ReadLine(), "abcd\r\n");
  // The 'e' removed from the line stays visible on the row above.
  EXPECT_EQ(Display().Rows(), (Screen{"abcde", "     ", "     "}));
  EXPECT_EQ(ConsoleCursor(), Cursor(0, 2));
}

TEST_F(LineReaderTest, TheEchoScrollsTheWindow) {
  Open(4, 2);
  // This leaves the cursor on the bottom row. There abcd fills the four columns, ef needs one
  // scroll, which pushes top out, and Enter needs another, which pushes abcd out.
  Draw("top\r\n");
  Keys().Type("abcdef\r");
  EXPECT_EQ(ReadLine(), "abcdef\r\n");
  EXPECT_EQ(Display().Rows(), (Screen{"ef  ", "    "}));
}

TEST_F(LineReaderTest, The255thByteIsIgnoredAndEnterStillAccepted) {
  Open(80, 5);
  // The y and the z are dropped; with CR and LF the line delivered has 256 bytes.
  Keys().Type(std::string(254, 'x') + "yz\r");
  EXPECT_EQ(ReadLine(), std::string(254, 'x') + "\r\n");
}

TEST_F(LineReaderTest, ALineReadEchoesInTheAnsiCodePageAndRestoresTheOutputCodePage) {
  Open(10, 3);
  Keys().Type("\xa0\r");
  EXPECT_EQ(ReadLine(), "\xa0\r\n");
  EXPECT_EQ(Display().OutputCPChanges(),
            (std::vector<std::uint32_t>{MemoryScreen::AnsiCP, MemoryScreen::InitialOutputCP}));
  // The screen notes the code page at character writes only, so this fails if the echo is written
  // after the switch back to 437.
  EXPECT_EQ(Display().OutputCPOfLastWrite(), MemoryScreen::AnsiCP);
}

TEST_F(LineReaderTest, ALineReadWaitsForItsKeys) {
  Open(10, 3);
  Keys().PushKey({true, '1', 2, '1', 0}, 2);
  // Both delays count from pause 0: the digit appears after two pauses and Enter after three more,
  // which makes five in all, not seven.
  Keys().PushKey({true, 13, 28, 13, 0}, 5);
  EXPECT_EQ(ReadLine(), "1\r\n");
  EXPECT_EQ(Keys().PauseCount(), 5);
}

}  // namespace
