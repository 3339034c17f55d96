// The screen side on a terminal: a model of cells as large as the largest terminal seen,
// and the window, the part of it that the terminal shows, mirrored to the terminal when a
// batch is flushed: only the cells that differ from what the terminal shows are drawn.
// Cells start unknown, so the first write of each cell is always drawn and cells never
// written keep what the terminal showed.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "console/platform/screen_side.h"
#include "console/platform/terminal/terminal_output.h"

class TerminalScreen final : public ScreenSide {
 public:
  // The most cells the model holds, which bounds its memory (about 6 bytes a cell, in the
  // model and in what the terminal shows). A terminal of more cells keeps all its rows (the
  // terminal's own scrolling needs the bottom row) and the model is as many columns wide as
  // fit: 32 for 65535 rows; cells beyond it are never drawn.
  static constexpr std::size_t MaxCells = std::size_t{1} << 21;
  // The model's size for a terminal of width × height: at least 1 × 1, at most MaxCells.
  static int ModelHeight(int height);
  static int ModelWidth(int width, int height);

  // Asks the terminal where its cursor is; none when it does not answer.
  using CursorAsker = std::function<std::optional<CellPosition>()>;

  // A terminal of width × height cells whose bytes go to sink, showing them in set; the
  // model takes ModelWidth × ModelHeight of them.
  TerminalScreen(ByteSink sink, int width, int height, CursorAsker askCursor,
                 const CharacterSet& set = CharacterSet::Utf8());

  // The cursor is asked of the terminal only when it is needed before the program has
  // placed it, once; without an answer it is taken to be at the start of the bottom row,
  // where text and scrolling never cover what the terminal showed before.
  void GetScreenBufferInfo(ScreenInfo& info) override;
  void GetWindowInfo(ScreenInfo& info) override;
  // Moves the cursor, and the window to a hidden row, and flushes the batch.
  void SetCursorPosition(int x, int y) override;
  void FillAttribute(std::uint8_t attribute, int count, int x, int y) override;
  void FillCharacter(unsigned char c, int count, int x, int y) override;
  void WriteCharacters(const unsigned char* bytes, int count, int x, int y) override;
  void WriteAttribute(std::uint8_t attribute, int x, int y) override;
  // A scroll of the whole screen upwards is the terminal's own scroll; any other is
  // drawn cell by cell.
  void Scroll(const CellRect& source, const CellRect& clip, int destX, int destY,
              unsigned char fillChar, std::uint8_t fillAttribute) override;
  void ControlByte(unsigned char) override {}

  void Flush() override;
  // The terminal is now width × height: the window takes the new size (bounded as at the
  // start) and the model grows to hold it; a smaller window hides cells without dropping
  // them, shows the columns from the left and the rows nearest the cursor, down to it.
  // The terminal is drawn afresh from the window.
  void Resize(int terminalWidth, int terminalHeight);
  // Draws the whole window afresh, whatever the terminal shows now.
  void Redraw();
  void Finish() override { Flush(); }
  void FinishFromSignal() override { output_.FlushFromSignal(); }

 private:
  bool Inside(int x, int y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }
  bool InWindow(int x, int y) const {
    return x >= 0 && x < windowWidth_ && y >= windowTop_ && y < windowTop_ + windowHeight_;
  }
  int WindowBottom() const { return windowTop_ + windowHeight_ - 1; }
  // The model grows to width × height (bounded), its rows moved up by shift.
  void Regrid(int width, int height, int shift);
  ScreenCell& At(int x, int y) { return cells_[CellIndex(x, y, width_)]; }
  const ScreenCell& At(int x, int y) const { return cells_[CellIndex(x, y, width_)]; }
  // Calls f on count consecutive cells from (x, y), row after row, up to the grid's end.
  template <typename F>
  void ForCells(int count, int x, int y, F f);
  bool IsWholeScreenScrollUp(const CellRect& source, const CellRect& clip, int destX,
                             int destY) const;
  void MoveCells(const CellRect& source, const CellRect& clip, int destX, int destY,
                 const ScreenCell& fill);
  bool IsDefaultBlank(int x, int y) const;
  bool IsDefaultBlankRow(int y) const;
  // Draws every known cell of the rows changed since the last time that the terminal
  // does not show yet.
  void Render();
  void EraseBlankRowsBelow();
  void RenderRow(int y);

  TerminalOutput output_;
  CursorAsker askCursor_;
  int width_, height_;  // of the model
  int windowWidth_, windowHeight_, windowTop_ = 0;
  std::vector<ScreenCell> cells_;
  std::vector<bool> dirty_;  // model rows changed since they were last drawn
  int cursorX_, cursorY_;
  bool cursorKnown_ = false;  // placed by the program, or asked of the terminal
};
