// The screen side on a terminal: a model of the window's cells (the window is the whole
// terminal), mirrored to the terminal when a batch is flushed: only the cells that
// differ from what the terminal shows are drawn. Cells start unknown, so the first write
// of each cell is always drawn and cells never written keep what the terminal showed.
#pragma once

#include <optional>
#include <vector>

#include "console/platform/screen_side.h"
#include "console/platform/terminal/terminal_output.h"

class TerminalScreen final : public ScreenSide {
 public:
  // A terminal of width × height cells whose bytes go to sink. Its cursor is where the terminal said it
  // is or, when it could not say, taken to be at the start of the bottom row.
  TerminalScreen(ByteSink sink, int width, int height, std::optional<CellPosition> cursor);

  void GetScreenBufferInfo(ScreenInfo& info) override;
  // Moves the cursor and flushes the batch.
  void SetCursorPosition(int x, int y) override;
  void FillAttribute(std::uint8_t attribute, int count, int x, int y) override;
  void FillCharacter(unsigned char c, int count, int x, int y) override;
  void WriteCharacters(const unsigned char* bytes, int count, int x, int y) override;
  void WriteAttribute(std::uint8_t attribute, int x, int y) override;
  // A scroll of the whole screen upwards is the terminal's own scroll; any other is
  // drawn cell by cell.
  void Scroll(const CellRect& source, const CellRect& clip, int destX, int destY, unsigned char fillChar,
              std::uint8_t fillAttribute) override;
  void ControlByte(unsigned char) override {}

  void Flush() override;
  void Finish() override { Flush(); }
  void FinishFromSignal() override { output_.FlushFromSignal(); }

 private:
  bool Inside(int x, int y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }
  ScreenCell& At(int x, int y) { return cells_[static_cast<std::size_t>(y * width_ + x)]; }
  const ScreenCell& At(int x, int y) const { return cells_[static_cast<std::size_t>(y * width_ + x)]; }
  // Calls f on count consecutive cells from (x, y), row after row, up to the grid's end.
  template <typename F>
  void ForCells(int count, int x, int y, F f);
  bool IsWholeScreenScrollUp(const CellRect& source, const CellRect& clip, int destX, int destY) const;
  void MoveCells(const CellRect& source, const CellRect& clip, int destX, int destY, const ScreenCell& fill);
  bool IsDefaultBlank(int x, int y) const;
  // Draws every known cell that the terminal does not show yet.
  void Render();
  void EraseBlankRowsBelow();
  void RenderRow(int y);

  TerminalOutput output_;
  int width_, height_;
  std::vector<ScreenCell> cells_;
  int cursorX_, cursorY_;
};
