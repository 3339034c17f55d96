// The cell model of the terminal screen and its rendering.
#include "console/platform/terminal/terminal_screen.h"

#include <algorithm>
#include <utility>

namespace {
// Blanks to the end of a row are erased with one sequence when at least this many
// cells need them.
constexpr int EraseLineWorth = 4;
// Blank rows at the bottom are erased with one sequence when at least this many need it.
constexpr int EraseRowsWorth = 2;

void SetChar(ScreenCell& cell, unsigned char c) {
  cell = ScreenCell{c, cell.Known ? cell.Attribute : TerminalOutput::DefaultAttribute, true};
}

bool Contains(const CellRect& r, int x, int y) {
  return x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom;
}
}  // namespace

int TerminalScreen::ModelHeight(int height) {
  return std::clamp(height, 1, static_cast<int>(MaxCells));
}

int TerminalScreen::ModelWidth(int width, int height) {
  return std::clamp(width, 1, static_cast<int>(MaxCells / ModelHeight(height)));
}

TerminalScreen::TerminalScreen(ByteSink sink, int width, int height, CursorAsker askCursor,
                               const CharacterSet& set)
    : output_(sink, ModelWidth(width, height), ModelHeight(height), set),
      askCursor_(std::move(askCursor)),
      width_(ModelWidth(width, height)),
      height_(ModelHeight(height)),
      windowWidth_(width_),
      windowHeight_(height_),
      cells_(CellCount(width_, height_)),
      dirty_(static_cast<std::size_t>(height_), true),
      cursorX_(0),
      cursorY_(height_ - 1) {}

void TerminalScreen::GetScreenBufferInfo(ScreenInfo& info) {
  if (!cursorKnown_) {
    cursorKnown_ = true;
    const std::optional<CellPosition> cursor = askCursor_ ? askCursor_() : std::nullopt;
    if (cursor && InWindow(cursor->X, cursor->Y + windowTop_)) {
      cursorX_ = cursor->X;
      cursorY_ = cursor->Y + windowTop_;
      output_.CursorIsAt(*cursor);
    }
  }
  GetWindowInfo(info);
  info.CursorX = cursorX_;
  info.CursorY = cursorY_;
}

void TerminalScreen::GetWindowInfo(ScreenInfo& info) {
  info.Attribute = TerminalOutput::DefaultAttribute;
  info.Left = 0;
  info.Top = windowTop_;
  info.Right = windowWidth_ - 1;
  info.Bottom = WindowBottom();
}

// A cursor placed in a row that the window hides moves the window to it, as a console's
// window follows its cursor.
void TerminalScreen::SetCursorPosition(int x, int y) {
  if (x < 0 || x >= windowWidth_ || y < 0 || y >= height_) return;
  if (!InWindow(x, y)) {
    windowTop_ = y < windowTop_ ? y : y - windowHeight_ + 1;
    std::fill(dirty_.begin(), dirty_.end(), true);
  }
  cursorX_ = x;
  cursorY_ = y;
  cursorKnown_ = true;
  Flush();
}

template <typename F>
void TerminalScreen::ForCells(int count, int x, int y, F f) {
  if (!Inside(x, y) || count <= 0) return;
  const std::size_t first = CellIndex(x, y, width_);
  const std::size_t last = std::min(cells_.size(), first + static_cast<std::size_t>(count));
  for (std::size_t i = first; i < last; ++i) f(cells_[i], i - first);
  for (std::size_t row = first / width_; row <= (last - 1) / width_; ++row) dirty_[row] = true;
}

// A cell written in one part only takes the console's defaults for the other part: a
// blank, or the default attribute.
void TerminalScreen::FillAttribute(std::uint8_t attribute, int count, int x, int y) {
  ForCells(count, x, y, [&](ScreenCell& cell, std::size_t) {
    if (!cell.Known) cell = ScreenCell{' ', attribute, true};
    cell.Attribute = attribute;
  });
}

void TerminalScreen::FillCharacter(unsigned char c, int count, int x, int y) {
  ForCells(count, x, y, [&](ScreenCell& cell, std::size_t) { SetChar(cell, c); });
}

void TerminalScreen::WriteCharacters(const unsigned char* bytes, int count, int x, int y) {
  ForCells(count, x, y, [&](ScreenCell& cell, std::size_t i) { SetChar(cell, bytes[i]); });
}

void TerminalScreen::WriteAttribute(std::uint8_t attribute, int x, int y) {
  FillAttribute(attribute, 1, x, y);
}

void TerminalScreen::Scroll(const CellRect& source, const CellRect& clip, int destX, int destY,
                            unsigned char fillChar, std::uint8_t fillAttribute) {
  const ScreenCell fill{fillChar, fillAttribute, true};
  if (!IsWholeScreenScrollUp(source, clip, destX, destY)) {
    MoveCells(source, clip, destX, destY, fill);
    return;
  }
  // The terminal's scroll moves what it shows as the model moves the window's rows, whole,
  // so cells not drawn yet are still drawn at their new places and hidden columns stay
  // with their rows.
  const int n = std::min(source.Top - destY, windowHeight_);
  output_.ScrollUp(n);
  const auto top = cells_.begin() + RowOffset(windowTop_, width_);
  const auto end = cells_.begin() + RowOffset(WindowBottom() + 1, width_);
  std::copy(top + RowOffset(n, width_), end, top);
  std::fill(end - RowOffset(n, width_), end, fill);
  std::fill(dirty_.begin(), dirty_.end(), true);
}

bool TerminalScreen::IsWholeScreenScrollUp(const CellRect& source, const CellRect& clip, int destX,
                                           int destY) const {
  const bool wholeClip = clip.Left <= 0 && clip.Top <= windowTop_ &&
                         clip.Right >= windowWidth_ - 1 && clip.Bottom >= WindowBottom();
  return wholeClip && source.Left == 0 && source.Right == windowWidth_ - 1 &&
         source.Bottom >= WindowBottom() && destX == 0 && destY == windowTop_ &&
         source.Top > windowTop_;
}

// As the console does it: the source (within the grid) moves to the destination, only
// cells inside the clip rectangle change, and source cells that nothing moved onto are
// filled. Copies of cells never written become blanks, since what they show is unknown.
void TerminalScreen::MoveCells(const CellRect& source, const CellRect& clip, int destX, int destY,
                               const ScreenCell& fill) {
  const CellRect grid{0, 0, width_ - 1, height_ - 1};
  const CellRect from{std::max(source.Left, 0), std::max(source.Top, 0),
                      std::min(source.Right, grid.Right), std::min(source.Bottom, grid.Bottom)};
  const CellRect to{std::max(clip.Left, 0), std::max(clip.Top, 0), std::min(clip.Right, grid.Right),
                    std::min(clip.Bottom, grid.Bottom)};
  const std::vector<ScreenCell> before = cells_;
  std::fill(dirty_.begin(), dirty_.end(), true);
  for (int y = from.Top; y <= from.Bottom; ++y) {
    for (int x = from.Left; x <= from.Right; ++x) {
      if (Contains(to, x, y)) At(x, y) = fill;
    }
  }
  for (int y = from.Top; y <= from.Bottom; ++y) {
    for (int x = from.Left; x <= from.Right; ++x) {
      const int dx = destX + (x - source.Left);
      const int dy = destY + (y - source.Top);
      if (!Contains(to, dx, dy)) continue;
      const ScreenCell& moved = before[CellIndex(x, y, width_)];
      At(dx, dy) = moved.Known ? moved : ScreenCell{' ', TerminalOutput::DefaultAttribute, true};
    }
  }
}

void TerminalScreen::Flush() {
  Render();
  // A cursor that a smaller window hides shows at the window's nearest cell.
  output_.MoveTo(std::min(cursorX_, windowWidth_ - 1),
                 std::clamp(cursorY_ - windowTop_, 0, windowHeight_ - 1));
  // Whatever else reaches the terminal (a run-time error report) shows in its own colours.
  output_.SetPen(TerminalOutput::DefaultAttribute);
  output_.Flush();
}

void TerminalScreen::Resize(int terminalWidth, int terminalHeight) {
  windowWidth_ = ModelWidth(terminalWidth, terminalHeight);
  windowHeight_ = ModelHeight(terminalHeight);
  int width = std::max(width_, windowWidth_);
  int height = std::max(height_, windowHeight_);
  // Within the bound, the model gives up the rows farthest from the cursor first, then
  // the columns beyond the window.
  if (CellCount(width, height) > MaxCells) {
    height = std::max(windowHeight_, static_cast<int>(MaxCells / static_cast<std::size_t>(width)));
    if (CellCount(width, height) > MaxCells)
      width = static_cast<int>(MaxCells / static_cast<std::size_t>(height));
  }
  Regrid(width, height, std::clamp(cursorY_ - height + 1, 0, std::max(0, height_ - height)));
  windowTop_ = std::clamp(cursorY_ - windowHeight_ + 1, 0, height_ - windowHeight_);
  Redraw();
}

void TerminalScreen::Regrid(int width, int height, int shift) {
  std::vector<ScreenCell> cells(CellCount(width, height),
                                ScreenCell{' ', TerminalOutput::DefaultAttribute, true});
  for (int y = 0; y < height && y + shift < height_; ++y) {
    for (int x = 0; x < std::min(width, width_); ++x)
      cells[CellIndex(x, y, width)] = At(x, y + shift);
  }
  cells_ = std::move(cells);
  dirty_.assign(static_cast<std::size_t>(height), true);
  width_ = width;
  height_ = height;
  cursorY_ -= shift;
}

void TerminalScreen::Redraw() {
  std::fill(dirty_.begin(), dirty_.end(), true);
  output_.Forget(windowWidth_, windowHeight_);
  output_.Clear();
  Flush();
}

bool TerminalScreen::IsDefaultBlank(int x, int y) const {
  const ScreenCell& c = At(x, y);
  return c.Known && (c.Char == ' ' || c.Char == 0) &&
         c.Attribute == TerminalOutput::DefaultAttribute;
}

void TerminalScreen::Render() {
  if (std::find(dirty_.begin(), dirty_.end(), true) == dirty_.end()) return;
  EraseBlankRowsBelow();
  for (int y = windowTop_; y <= WindowBottom(); ++y) {
    if (dirty_[static_cast<std::size_t>(y)]) RenderRow(y);
  }
  std::fill(dirty_.begin(), dirty_.end(), false);
}

bool TerminalScreen::IsDefaultBlankRow(int y) const {
  for (int x = 0; x < windowWidth_; ++x) {
    if (!IsDefaultBlank(x, y)) return false;
  }
  return true;
}

// Only a changed row can be blank and not yet shown so: the others were drawn.
void TerminalScreen::EraseBlankRowsBelow() {
  bool changedBlankRow = false;
  for (int y = windowTop_; y <= WindowBottom() && !changedBlankRow; ++y) {
    changedBlankRow = dirty_[static_cast<std::size_t>(y)] && IsDefaultBlankRow(y);
  }
  if (!changedBlankRow) return;
  int top = WindowBottom() + 1;  // the first of the blank rows at the bottom
  int toDraw = 0;                // how many of them the terminal does not show blank
  while (top > windowTop_) {
    const int y = top - 1;
    bool blank = true, drawn = true;
    for (int x = 0; x < windowWidth_ && blank; ++x) {
      blank = IsDefaultBlank(x, y);
      drawn = drawn && output_.Shows(x, y - windowTop_, At(x, y));
    }
    if (!blank) break;
    if (!drawn) ++toDraw;
    top = y;
  }
  if (toDraw >= EraseRowsWorth) output_.EraseRowsFrom(top - windowTop_);
}

// Draws model row y, a row of the window, in the terminal's row y - windowTop_.
void TerminalScreen::RenderRow(int y) {
  const int row = y - windowTop_;
  int blankFrom = windowWidth_;  // the row is blank in the default colours from here on
  while (blankFrom > 0 && IsDefaultBlank(blankFrom - 1, y)) --blankFrom;
  bool tailWeighed = false;
  for (int x = 0; x < windowWidth_; ++x) {
    const ScreenCell& cell = At(x, y);
    if (!cell.Known || output_.Shows(x, row, cell)) continue;
    if (x >= blankFrom && !tailWeighed) {
      tailWeighed = true;
      int toDraw = 0;
      for (int i = x; i < windowWidth_; ++i) toDraw += output_.Shows(i, row, At(i, y)) ? 0 : 1;
      if (toDraw >= EraseLineWorth) {
        output_.EraseLineFrom(x, row);
        return;
      }
    }
    output_.Put(x, row, cell);
  }
}
