// The terminal backend's output on a pipe: the exact bytes of a typical line, and what a
// small ECMA-48 terminal shows after the bytes, compared with a memory console that
// took the same calls.
#include "console/platform/terminal/terminal_screen.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/line_reader.h"
#include "console/platform/cp866.h"
#include "console/window.h"
#include "tests/console/memory_console.h"
#include "tests/console/memory_screen.h"
#include "tests/console/screen_pipe.h"

namespace {
// A terminal as the backend may expect one: glyphs with a pending wrap at the right
// edge, CR, LF, BS, IND, CUU/CUD/CUF/CUB, CUP, EL, ED and SGR colours; erasing and
// scrolling fill in the current background. Cells hold code page 866 bytes again.
class VtScreen {
 public:
  VtScreen(int width, int height, unsigned char fill = ' ')
      : width_(width),
        height_(height),
        cells_(static_cast<std::size_t>(width * height), {fill, 7}) {}

  void Feed(const std::string& bytes) {
    for (char ch : bytes) Byte(static_cast<unsigned char>(ch));
    EXPECT_EQ(state_, Ground) << "output ends inside a sequence";
  }

  unsigned char Char(int x, int y) const { return cells_[Index(x, y)].Char; }
  std::uint8_t Attr(int x, int y) const { return cells_[Index(x, y)].Attribute; }
  std::string Row(int y) const {
    std::string row;
    for (int x = 0; x < width_; ++x) row.push_back(static_cast<char>(Char(x, y)));
    return row;
  }
  int X() const { return x_; }
  int Y() const { return y_; }
  int Scrolls() const { return scrolls_; }

 private:
  enum State { Ground, Escape, Csi, Utf8 };
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }

  void Byte(unsigned char b) {
    switch (state_) {
      case Ground: GroundByte(b); break;
      case Escape:
        state_ = Ground;
        if (b == '[') {
          state_ = Csi;
          params_.clear();
        } else if (b == 'D') {
          LineFeed();
        } else {
          ADD_FAILURE() << "unexpected ESC " << b;
        }
        break;
      case Csi:
        if (b >= 0x40) {
          state_ = Ground;
          Sequence(static_cast<char>(b));
        } else {
          params_.push_back(static_cast<char>(b));
        }
        break;
      case Utf8:
        codePoint_ = codePoint_ << 6 | (b & 0x3Fu);
        if (--continuations_ == 0) {
          state_ = Ground;
          Print(codePoint_);
        }
        break;
    }
  }

  void GroundByte(unsigned char b) {
    if (b == 0x1B) {
      state_ = Escape;
    } else if (b == '\r') {
      x_ = 0;
      wrapPending_ = false;
    } else if (b == '\n') {
      LineFeed();
    } else if (b == '\b') {
      if (x_ > 0) --x_;
      wrapPending_ = false;
    } else if (b < 0x20) {
      ADD_FAILURE() << "unexpected control byte " << int(b);
    } else if (b < 0x80) {
      Print(b);
    } else {
      state_ = Utf8;
      continuations_ = b >= 0xE0 ? 2 : 1;
      codePoint_ = b & (b >= 0xE0 ? 0x0Fu : 0x1Fu);
    }
  }

  void Print(char32_t c) {
    const std::optional<unsigned char> byte = UnicodeToCp866(c);
    ASSERT_TRUE(byte.has_value()) << "U+" << std::hex << static_cast<unsigned>(c);
    if (wrapPending_) {
      x_ = 0;
      LineFeed();
    }
    cells_[Index(x_, y_)] = {*byte, pen_};
    if (x_ + 1 < width_) {
      ++x_;
    } else {
      wrapPending_ = true;
    }
  }

  void LineFeed() {
    wrapPending_ = false;
    if (y_ + 1 < height_) {
      ++y_;
      return;
    }
    ++scrolls_;
    std::copy(cells_.begin() + width_, cells_.end(), cells_.begin());
    std::fill(cells_.end() - width_, cells_.end(), Blank());
  }

  // Terminals differ in whether erased and scrolled-in cells take the current
  // background, so the backend erases only in the default colours.
  MemoryScreen::Cell Blank() const {
    EXPECT_EQ(pen_, 7) << "erased in colour";
    return {' ', 7};
  }

  std::vector<int> Params() const {
    std::vector<int> values{0};
    for (char c : params_) {
      if (c == ';') {
        values.push_back(0);
      } else {
        EXPECT_TRUE(c >= '0' && c <= '9') << "parameter byte " << c;
        values.back() = values.back() * 10 + (c - '0');
      }
    }
    return values;
  }

  void Sequence(char final) {
    const std::vector<int> p = Params();
    const int n = p[0] == 0 ? 1 : p[0];
    wrapPending_ = false;
    switch (final) {
      case 'A': y_ = std::max(0, y_ - n); break;
      case 'B': y_ = std::min(height_ - 1, y_ + n); break;
      case 'C': x_ = std::min(width_ - 1, x_ + n); break;
      case 'D': x_ = std::max(0, x_ - n); break;
      case 'H':
        y_ = std::min(height_ - 1, n - 1);
        x_ = p.size() > 1 && p[1] > 0 ? std::min(width_ - 1, p[1] - 1) : 0;
        break;
      case 'K':
        EXPECT_EQ(p[0], 0);
        for (int x = x_; x < width_; ++x) cells_[Index(x, y_)] = Blank();
        break;
      case 'J':
        EXPECT_EQ(p[0], 0);
        for (std::size_t i = Index(x_, y_); i < cells_.size(); ++i) cells_[i] = Blank();
        break;
      case 'm':
        for (int code : p) Colour(code);
        break;
      default: ADD_FAILURE() << "unexpected CSI " << params_ << final;
    }
  }

  // The PC colour of an ANSI colour number.
  static int PcColour(int ansi) {
    constexpr int pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return pc[ansi];
  }

  void Colour(int code) {
    int fg = pen_ & 15, bg = pen_ >> 4;
    if (code == 0) {
      fg = 7;
      bg = 0;
    } else if (code >= 30 && code <= 37) {
      fg = PcColour(code - 30);
    } else if (code >= 90 && code <= 97) {
      fg = 8 + PcColour(code - 90);
    } else if (code >= 40 && code <= 47) {
      bg = PcColour(code - 40);
    } else if (code >= 100 && code <= 107) {
      bg = 8 + PcColour(code - 100);
    } else {
      ADD_FAILURE() << "unexpected SGR " << code;
    }
    pen_ = static_cast<std::uint8_t>(bg << 4 | fg);
  }

  int width_, height_;
  std::vector<MemoryScreen::Cell> cells_;
  int x_ = 0, y_ = 0;
  bool wrapPending_ = false;
  std::uint8_t pen_ = 7;
  int scrolls_ = 0;
  State state_ = Ground;
  std::string params_;
  char32_t codePoint_ = 0;
  int continuations_ = 0;
};

// A terminal screen writing into a pipe, with the bytes of each flush read back.
class TerminalScreenTest : public ::testing::Test {
 protected:
  void Open(int width, int height, std::optional<CellPosition> cursor = CellPosition{0, 0}) {
    pipe_.Open();
    screen_ = std::make_unique<TerminalScreen>(ScreenPipe::Sink, width, height,
                                               [cursor] { return cursor; });
    pipe_.Install(*screen_);
  }
  void TearDown() override { Close(); }
  void Close() { pipe_.Close(); }

  std::string Written() { return pipe_.Written(); }
  void Draw(const std::string& bytes) { DrawThroughWriter(bytes); }
  // A line read as Input's refill does, without its CR LF.
  std::string ReadLine() {
    TextRec t{};
    t.BufPtr = t.Buffer;
    t.BufSize = TextBufSize;
    CrtRead(t);
    return std::string(reinterpret_cast<const char*>(t.BufPtr),
                       static_cast<std::size_t>(t.BufEnd - 2));
  }

  TerminalScreen& Screen() { return *screen_; }
  MemoryKeyboard& Keys() { return pipe_.Keys(); }

 private:
  ScreenPipe pipe_;
  std::unique_ptr<TerminalScreen> screen_;
};

std::string Utf8(const std::string& cp866) {
  std::string out;
  for (char c : cp866) {
    char utf8[3];
    out.append(utf8, static_cast<std::size_t>(Cp866ToUtf8(static_cast<unsigned char>(c), utf8)));
  }
  return out;
}

// "Введите коэффициенты А,B и С" in code page 866.
const std::string Prompt = "\x82\xa2\xa5\xa4\xa8\xe2\xa5 "
                           "\xaa\xae\xed\xe4\xe4\xa8\xe6\xa8\xa5\xad\xe2\xeb \x80,B \xa8 \x91";

TEST_F(TerminalScreenTest, TypicalLineAfterClrScr) {
  Open(80, 24);
  ClrScr();
  // The whole window blank in the default colours: the cursor home and one erase.
  EXPECT_EQ(Written(), "\x1b[H\x1b[m\x1b[J");
  Draw(Prompt + "\r\n");
  const std::string line = Written();
  // The text itself, then CR LF to the next row: nothing else.
  EXPECT_EQ(line, Utf8(Prompt) + "\r\n");
  EXPECT_EQ(Utf8(Prompt), "Введите коэффициенты А,B и С");
  RecordProperty("line_bytes", static_cast<int>(line.size()));
  RecordProperty("text_bytes", static_cast<int>(Prompt.size() + 2));
}

TEST_F(TerminalScreenTest, OnlyChangedCellsAreDrawn) {
  Open(20, 4);
  ClrScr();
  Written();
  Draw("hello\r\n");
  EXPECT_EQ(Written(), "hello\r\n");
  GotoXY(1, 1);
  Draw("help");  // "hel" is there already
  EXPECT_EQ(Written(), "\x1b[Hhelp");
}

TEST_F(TerminalScreenTest, CellsNeverWrittenKeepWhatTheTerminalShowed) {
  Open(10, 3, CellPosition{2, 1});
  VtScreen vt(10, 3, '#');
  vt.Feed("\x1b[2;3H");
  Draw("ab\r\ncd");
  vt.Feed(Written());
  EXPECT_EQ(vt.Row(0), "##########");
  EXPECT_EQ(vt.Row(1), "##ab######");
  EXPECT_EQ(vt.Row(2), "cd########");
  EXPECT_EQ(vt.X(), 2);
  EXPECT_EQ(vt.Y(), 2);
}

// A cursor the terminal could not tell is taken to be at the start of the bottom row.
TEST_F(TerminalScreenTest, UnknownCursorStartsAtTheBottomLeft) {
  Open(10, 5, std::nullopt);
  Draw("x");
  EXPECT_EQ(Written(), "\x1b[5H\x1b[mx");
}

TEST_F(TerminalScreenTest, ScrollingTheWindowIsTheTerminalsOwnScroll) {
  Open(8, 3);
  ClrScr();
  Draw("one\r\ntwo\r\nthree\r\nfour");
  VtScreen vt(8, 3);
  vt.Feed(Written());
  EXPECT_EQ(vt.Scrolls(), 1);
  EXPECT_EQ(vt.Row(0), "two     ");
  EXPECT_EQ(vt.Row(1), "three   ");
  EXPECT_EQ(vt.Row(2), "four    ");
  EXPECT_EQ(vt.X(), 4);
  EXPECT_EQ(vt.Y(), 2);
}

TEST_F(TerminalScreenTest, LinesWrapAtTheRightEdge) {
  Open(5, 3);
  ClrScr();
  Draw("abcdefgh\r\nxy");
  VtScreen vt(5, 3);
  vt.Feed(Written());
  EXPECT_EQ(vt.Row(0), "abcde");
  EXPECT_EQ(vt.Row(1), "fgh  ");
  EXPECT_EQ(vt.Row(2), "xy   ");
  EXPECT_EQ(vt.X(), 2);
  EXPECT_EQ(vt.Y(), 2);
}

// The terminal is asked where its cursor is only when the cursor is needed before the
// program has placed it, and only once.
TEST(TerminalScreenCursor, AskedOnlyWhenNeededBeforeItIsPlaced) {
  struct Case {
    const char* Name;
    bool PlaceFirst;
    std::optional<CellPosition> Answer;
    int AskedX, AskedY;  // the cursor the screen then tells
  };
  const Case cases[] = {
      {"placed first: never asked", true, CellPosition{5, 5}, 2, 1},
      {"needed first: the answer", false, CellPosition{7, 3}, 7, 3},
      {"needed first, no answer: the bottom row's start", false, std::nullopt, 0, 9},
      {"an answer outside the window counts as none", false, CellPosition{70, 3}, 0, 9},
  };
  for (const Case& c : cases) {
    int asked = 0;
    TerminalScreen screen([](const char*, std::size_t) {}, 20, 10,
                          [&] {
      ++asked;
      return c.Answer;
    });
    ScreenInfo info;
    screen.GetWindowInfo(info);
    EXPECT_EQ(info.Right, 19) << c.Name;
    EXPECT_EQ(info.Bottom, 9) << c.Name;
    if (c.PlaceFirst) screen.SetCursorPosition(2, 1);
    screen.GetScreenBufferInfo(info);
    screen.GetScreenBufferInfo(info);
    EXPECT_EQ(asked, c.PlaceFirst ? 0 : 1) << c.Name;
    EXPECT_EQ(info.CursorX, c.AskedX) << c.Name;
    EXPECT_EQ(info.CursorY, c.AskedY) << c.Name;
  }
}

TEST_F(TerminalScreenTest, AttributesAreColoursAndSevenIsTheDefault) {
  Open(6, 2);
  TerminalScreen& s = Screen();
  const unsigned char text[] = "abc";
  s.WriteCharacters(text, 3, 0, 0);
  s.WriteAttribute(0x1F, 0, 0);  // bright white on blue
  s.WriteAttribute(0x4E, 1, 0);  // yellow on red
  s.WriteAttribute(0x07, 2, 0);
  s.SetCursorPosition(3, 0);
  EXPECT_EQ(Written(), "\x1b[H\x1b[97;44ma\x1b[93;41mb\x1b[mc");
}

// Random calls on a small screen, checked after each cursor move against a memory
// console that took the same calls.
TEST_F(TerminalScreenTest, TheTerminalShowsWhatAMemoryConsoleHolds) {
  constexpr int W = 9, H = 4;
  const std::uint8_t attributes[] = {7, 7, 7, 0x1F, 0x70, 0x0E, 0x4F, 0x07};
  const unsigned char bytes[] = {'a', 'Z', ' ', 0, 1, 9, 127, 0x80, 0xAF, 0xC4, 0xFF, '7'};
  for (unsigned seed = 1; seed <= 40; ++seed) {
    Open(W, H);
    MemoryScreen memory(W, H);
    VtScreen vt(W, H);
    std::mt19937 random(seed);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    TerminalScreen& s = Screen();
    for (int step = 0; step < 120; ++step) {
      const int x = pick(W), y = pick(H);
      const std::uint8_t attribute = attributes[pick(8)];
      switch (pick(7)) {
        case 0:
        case 1: {
          std::vector<unsigned char> run(static_cast<std::size_t>(1 + pick(W + 3)));
          for (auto& b : run) b = bytes[pick(12)];
          s.WriteCharacters(run.data(), static_cast<int>(run.size()), x, y);
          memory.WriteCharacters(run.data(), static_cast<int>(run.size()), x, y);
          break;
        }
        case 2:
          s.WriteAttribute(attribute, x, y);
          memory.WriteAttribute(attribute, x, y);
          break;
        case 3: {
          const int count = pick(2 * W);
          const unsigned char c = bytes[pick(4)];
          s.FillCharacter(c, count, x, y);
          memory.FillCharacter(c, count, x, y);
          s.FillAttribute(attribute, count, x, y);
          memory.FillAttribute(attribute, count, x, y);
          break;
        }
        case 4: {
          // The writer's scroll of the whole window, or any other rectangle.
          const bool whole = pick(2) == 0;
          const CellRect source = whole ? CellRect{0, 1 + pick(2), W - 1, H - 1}
                                        : CellRect{pick(W), pick(H), pick(W) + 1, pick(H) + 1};
          const CellRect clip =
              whole ? CellRect{0, 0, W - 1, H - 1} : CellRect{0, pick(H), W - 1, H - 1};
          const int dx = whole ? 0 : pick(W), dy = whole ? 0 : pick(H);
          s.Scroll(source, clip, dx, dy, ' ', attribute);
          memory.Scroll(source, clip, dx, dy, ' ', attribute);
          break;
        }
        default:
          s.SetCursorPosition(x, y);
          memory.SetCursorPosition(x, y);
          vt.Feed(Written());
          for (int row = 0; row < H; ++row) {
            for (int col = 0; col < W; ++col) {
              const MemoryScreen::Cell cell = memory.At(col, row);
              const unsigned char shown = cell.Char == 0 ? ' ' : cell.Char;
              ASSERT_EQ(vt.Char(col, row), shown)
                  << "seed " << seed << " step " << step << " cell " << col << "," << row;
              ASSERT_EQ(vt.Attr(col, row), cell.Attribute)
                  << "seed " << seed << " step " << step << " cell " << col << "," << row;
            }
          }
          ASSERT_EQ(vt.X(), x) << "seed " << seed << " step " << step;
          ASSERT_EQ(vt.Y(), y) << "seed " << seed << " step " << step;
          break;
      }
    }
    Close();
  }
}
// A resize: the window takes the new size, showing the rows nearest the cursor and the
// columns from the left, and the terminal, whatever it shows, is drawn afresh from it.
// The cursor keeps its cell, shown at the window's nearest one when it is hidden.
TEST_F(TerminalScreenTest, AResizeDrawsTheWindowAfreshAtTheNewSize) {
  struct Case {
    const char* Name;
    int Width, Height;
    std::vector<std::string> Rows;
    int CursorX, CursorY;
  };
  const Case cases[] = {
      {"shorter: the rows up to the cursor's", 6, 3, {"r3    ", "r4    ", "ab    "}, 2, 2},
      {"one row shorter than the cursor's row and those above it",
       6,
       5,
       {"r1    ", "r2    ", "r3    ", "r4    ", "ab    "},
       2,
       4},
      {"narrower: the columns from the left", 2, 6, {"r0", "r1", "r2", "r3", "r4", "ab"}, 1, 5},
      {"larger: the rest blank",
       9,
       7,
       {"r0       ", "r1       ", "r2       ", "r3       ", "r4       ", "ab       ", "         "},
       2,
       5},
  };
  for (const Case& c : cases) {
    Open(8, 6);
    ClrScr();
    Draw("r0\r\nr1\r\nr2\r\nr3\r\nr4\r\nab");
    Written();
    Screen().Resize(c.Width, c.Height);
    VtScreen vt(c.Width, c.Height, '#');
    vt.Feed("\x1b[" + std::to_string(c.Height) + "H");
    vt.Feed(Written());
    for (int y = 0; y < c.Height; ++y)
      EXPECT_EQ(vt.Row(y), c.Rows[static_cast<std::size_t>(y)]) << c.Name << " row " << y;
    EXPECT_EQ(vt.X(), c.CursorX) << c.Name;
    EXPECT_EQ(vt.Y(), c.CursorY) << c.Name;
    ScreenInfo info;
    Screen().GetScreenBufferInfo(info);
    EXPECT_EQ(info.Right, c.Width - 1) << c.Name;
    EXPECT_EQ(info.Bottom - info.Top, c.Height - 1) << c.Name;
    EXPECT_EQ(info.CursorX, 2) << c.Name;
    EXPECT_EQ(info.CursorY - info.Top, c.CursorY) << c.Name;
    Close();
  }
}

// A smaller window hides cells without dropping them: growing back shows what the window
// showed, with what was drawn meanwhile, the rows scrolled meanwhile moved whole.
TEST_F(TerminalScreenTest, AShrinkUndoneShowsWhatWasDrawnAndWhatWasDrawnMeanwhile) {
  struct Case {
    const char* Name;
    int Width, Height;  // the smaller window
    const char* Meanwhile;
    std::vector<std::string> Rows;  // after growing back to 8 × 4
    int CursorX, CursorY;
  };
  const Case cases[] = {
      {"narrower", 3, 4, "", {"top     ", "middle  ", "abcdef  ", "        "}, 6, 2},
      {"lower", 8, 1, "", {"top     ", "middle  ", "abcdef  ", "        "}, 6, 2},
      {"to one cell", 1, 1, "", {"top     ", "middle  ", "abcdef  ", "        "}, 6, 2},
      {"drawn meanwhile", 3, 2, "\rxy", {"top     ", "middle  ", "xycdef  ", "        "}, 2, 2},
      {"scrolled meanwhile",
       3,
       2,
       "\r\nxy",
       {"top     ", "abcdef  ", "xy      ", "        "},
       2,
       2},
  };
  for (const Case& c : cases) {
    Open(8, 4);
    ClrScr();
    Draw("top\r\nmiddle\r\nabcdef");
    Screen().Resize(c.Width, c.Height);
    SetUpWindow();
    Draw(c.Meanwhile);
    Written();
    Screen().Resize(8, 4);
    VtScreen vt(8, 4, '#');
    vt.Feed(Written());
    for (int y = 0; y < 4; ++y)
      EXPECT_EQ(vt.Row(y), c.Rows[static_cast<std::size_t>(y)]) << c.Name << " row " << y;
    EXPECT_EQ(vt.X(), c.CursorX) << c.Name;
    EXPECT_EQ(vt.Y(), c.CursorY) << c.Name;
    Close();
  }
}

// The cursor placed in a row that the window hides brings the window to it, above or
// below; a column beyond the window is no place for it.
TEST_F(TerminalScreenTest, TheWindowFollowsTheCursorToAHiddenRow) {
  struct Case {
    const char* Name;
    int X, Y;
    std::vector<std::string> Rows;
    int CursorX, CursorY;  // in the window
  };
  const Case cases[] = {
      {"above", 1, 0, {"r0  ", "r1  "}, 1, 0},
      {"below", 0, 3, {"r2  ", "r3  "}, 0, 1},
      {"beyond the right edge", 5, 0, {"r1  ", "r2  "}, 2, 1},
  };
  for (const Case& c : cases) {
    Open(6, 6);
    ClrScr();
    Draw("r0\r\nr1\r\nr2\r\nr3\r\nr4\r\nab");
    GotoXY32(3, 3);
    Screen().Resize(4, 2);
    Written();
    Screen().SetCursorPosition(c.X, c.Y);
    Screen().Redraw();
    VtScreen vt(4, 2, '#');
    vt.Feed(Written());
    for (int y = 0; y < 2; ++y)
      EXPECT_EQ(vt.Row(y), c.Rows[static_cast<std::size_t>(y)]) << c.Name << " row " << y;
    EXPECT_EQ(vt.X(), c.CursorX) << c.Name;
    EXPECT_EQ(vt.Y(), c.CursorY) << c.Name;
    Close();
  }
}

// Every size a terminal can report, at the start and by a resize, gives a window of at
// most 2097152 cells: a terminal of more keeps its rows, with as many columns as fit.
TEST_F(TerminalScreenTest, EverySizeGivesAWindowWithinTheModelsBound) {
  struct Case {
    int Width, Height;  // as the terminal reports them
    int Columns, Rows;  // of the window
  };
  const Case cases[] = {
      {0, 0, 1, 1},
      {1, 1, 1, 1},
      {65535, 1, 65535, 1},
      {1, 65535, 1, 65535},
      {65535, 65535, 32, 65535},
      {40000, 40000, 52, 40000},
      {2048, 1024, 2048, 1024},
      {2049, 1024, 2048, 1024},
      {80, 24, 80, 24},
  };
  for (const Case& c : cases) {
    for (const bool resized : {false, true}) {
      SCOPED_TRACE(std::to_string(c.Width) + " x " + std::to_string(c.Height) +
                   (resized ? " by a resize" : " at the start"));
      Open(resized ? 80 : c.Width, resized ? 24 : c.Height);
      if (resized) {
        Screen().Resize(c.Width, c.Height);
        SetUpWindow();
      }
      ClrScr();
      // A line that wraps and scrolls the window at its bottom.
      GotoXY32(1, WindMaxY);
      Draw(std::string(70, 'w') + "\r\n" + "end");
      ScreenInfo info;
      Screen().GetScreenBufferInfo(info);
      EXPECT_EQ(info.Right + 1, c.Columns);
      EXPECT_EQ(info.Bottom - info.Top + 1, c.Rows);
      EXPECT_EQ(info.CursorX, std::min(3, c.Columns - 1));
      EXPECT_EQ(info.CursorY - info.Top, c.Rows - 1);
      Close();
    }
  }
}

// The console takes the new window with the size event, so that what it draws next
// wraps and scrolls at the new edges.
TEST_F(TerminalScreenTest, TheConsoleTakesTheNewWindowFromTheSizeEvent) {
  Open(10, 4);
  ClrScr();
  Draw("abc");
  Screen().Resize(4, 3);
  InputRecord size;
  size.EventType = InputRecord::Size;
  Keys().Push(size);
  Keys().Type("x");
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(WindMaxX, 4u);
  EXPECT_EQ(WindMaxY, 3u);
  EXPECT_EQ(CurrX, 4u);
  EXPECT_EQ(CurrY, 1u);
  Written();
  Draw("defgh\r\ni\r\nj");
  VtScreen vt(4, 3);
  vt.Feed("\x1b[H\x1b[mabc");
  vt.Feed(Written());
  // "d" fills the first row, "efgh" the second up to its edge, and the rest scrolls the
  // three rows once.
  EXPECT_EQ(vt.Row(0), "efgh");
  EXPECT_EQ(vt.Row(1), "i   ");
  EXPECT_EQ(vt.Row(2), "j   ");
  EXPECT_EQ(vt.Scrolls(), 1);
}

// Whatever sizes the window takes while a line is typed and edited, from 1 × 1 to
// 1000 × 1000, the window, once large again, shows the line read from its start, and
// blanks after it; the row above holds what was drawn before, unless the line's own
// scrolling took it away.
TEST_F(TerminalScreenTest, AfterAnyResizesTheWindowShowsTheLineRead) {
  const std::string typed = "0123456789 -+.e";
  const KeyEventRecord keys[] = {LeftKey, HomeKey, RightKey, EndKey};
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    Open(80, 24);
    ClrScr();
    Draw("top\r\n");
    for (int step = 0; step < 30; ++step) {
      switch (below(4)) {
        case 0: {
          // Mostly small windows, where the line wraps and scrolls.
          const bool small = below(8) != 0;
          const int width = 1 + static_cast<int>(below(small ? 12 : 1000));
          const int height = 1 + static_cast<int>(below(small ? 6 : 1000));
          Keys().PushSize([this, width, height] { Screen().Resize(width, height); });
          break;
        }
        case 1: Keys().Type("\b"); break;
        case 2: {
          KeyEventRecord key = keys[below(std::size(keys))];
          Keys().PushKey(key);
          key.KeyDown = false;
          Keys().PushKey(key);
          break;
        }
        default:
          for (std::size_t n = 1 + below(5); n > 0; --n)
            Keys().Type(typed.substr(below(typed.size()), 1));
      }
    }
    const int width = 80 + static_cast<int>(below(40));
    const int height = 24 + static_cast<int>(below(10));
    Keys().PushSize([this, width, height] {
      Written();
      Screen().Resize(width, height);
    });
    Keys().Type("\r");
    const std::string line = ReadLine();
    VtScreen vt(width, height, '#');
    vt.Feed(Written());
    std::string shown;
    for (int y = vt.Row(0).starts_with("top") ? 1 : 0; y < height; ++y) shown += vt.Row(y);
    EXPECT_EQ(shown, line + std::string(shown.size() - std::min(shown.size(), line.size()), ' '));
    Close();
  }
}

// A redraw after a stop draws every cell again, whatever the terminal showed meanwhile.
TEST_F(TerminalScreenTest, ARedrawDrawsEveryCellAgain) {
  Open(6, 2);
  ClrScr();
  Draw("top\r\nlow");
  Written();
  Screen().Redraw();
  VtScreen vt(6, 2, '#');
  vt.Feed(Written());
  EXPECT_EQ(vt.Row(0), "top   ");
  EXPECT_EQ(vt.Row(1), "low   ");
  EXPECT_EQ(vt.X(), 3);
  EXPECT_EQ(vt.Y(), 1);
}
}  // namespace
