// The memory console: cells, cursor, code pages and the test's input queue.
#include "console/platform/memory_platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
// Both rectangles include their edges. Where they do not overlap, the result is inverted: columns
// 0 to 3 and 5 to 9 give Left 5 and Right 3. Scroll tests for this, and Contains is false for
// every cell of such a rectangle.
CellRect Intersect(const CellRect& a, const CellRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
}

bool Contains(const CellRect& r, int x, int y) { return x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom; }

// Bytes 1 to 26 are typed as Ctrl with a letter, except Backspace, Tab and Enter.
bool IsCtrlLetter(unsigned char c) { return c >= 1 && c <= 26 && c != 8 && c != 9 && c != 13; }

// The virtual key of a typed byte on a US keyboard: letters and digits, blank,
// Backspace, Tab, Enter and Esc have their own; other keys give none here.
std::uint16_t VirtualKeyOf(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<std::uint16_t>(c - 'a' + 'A');
  // Byte 3 gives 3 - 1 + 'A', the key 'C', the same key that a typed 'c' or 'C' gives.
  if (IsCtrlLetter(c)) return static_cast<std::uint16_t>(c - 1 + 'A');
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == 8 || c == 9 || c == 13 || c == 27) return c;
  return 0;
}
}  // namespace

// The window covers the whole grid with inclusive edges, so a width of 80 ends at column 79.
MemoryPlatform::MemoryPlatform(int width, int height, unsigned char fill, std::uint8_t attribute)
    : width_(width),
      height_(height),
      cells_(static_cast<std::size_t>(width * height), Cell{fill, attribute}),
      window_{0, 0, width - 1, height - 1},
      attribute_(attribute) {}

std::string MemoryPlatform::Row(int y) const {
  std::string row;
  for (int x = 0; x < width_; ++x) row.push_back(static_cast<char>(At(x, y).Char));
  return row;
}

std::vector<std::string> MemoryPlatform::Rows() const {
  std::vector<std::string> rows;
  for (int y = 0; y < height_; ++y) rows.push_back(Row(y));
  return rows;
}

std::vector<std::string> MemoryPlatform::AttributeRows(std::uint8_t marked) const {
  std::vector<std::string> rows;
  for (int y = 0; y < height_; ++y) {
    std::string row;
    for (int x = 0; x < width_; ++x) row.push_back(At(x, y).Attribute == marked ? '#' : '.');
    rows.push_back(row);
  }
  return rows;
}

void MemoryPlatform::Push(const InputRecord& record, int afterPauses) {
  // ReadyAt is an absolute count of pauses: pushed after 5 pauses with afterPauses 2, the event is
  // ready once pauses_ reaches 7. Events are taken in the order pushed, so a delayed one holds
  // back those behind it.
  events_.push_back({record, pauses_ + afterPauses});
}

void MemoryPlatform::PushKey(const KeyEventRecord& key, int afterPauses) {
  InputRecord record;
  record.KeyEvent = key;
  Push(record, afterPauses);
}

void MemoryPlatform::PushOtherEvent() {
  InputRecord record;
  record.EventType = InputRecord::Other;
  Push(record);
}

// Each byte becomes a press and a release, both ready at once. A capital letter carries no
// ShiftPressed.
void MemoryPlatform::Type(std::string_view text) {
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    KeyEventRecord key{true, VirtualKeyOf(c), 0, c, IsCtrlLetter(c) ? LeftCtrlPressed : 0};
    PushKey(key);
    key.KeyDown = false;
    PushKey(key);
  }
}

bool MemoryPlatform::GetScreenBufferInfo(ScreenInfo& info) {
  info.CursorX = cursorX_;
  info.CursorY = cursorY_;
  info.Attribute = attribute_;
  info.Left = window_.Left;
  info.Top = window_.Top;
  info.Right = window_.Right;
  info.Bottom = window_.Bottom;
  return true;
}

void MemoryPlatform::SetCursorPosition(int x, int y) {
  if (!Inside(x, y)) return;
  cursorX_ = x;
  cursorY_ = y;
}

template <typename F>
void MemoryPlatform::ForCells(int count, int x, int y, F f) {
  // A negative count has to be turned away here, since the cast to std::size_t below would make it
  // huge.
  if (!Inside(x, y) || count <= 0) return;
  const std::size_t first = Index(x, y);
  // The run is cut at the end of the grid: with 2000 cells, first 1990 and count 20, f is called
  // ten times, with offsets 0 to 9.
  const std::size_t last = std::min(cells_.size(), first + static_cast<std::size_t>(count));
  for (std::size_t i = first; i < last; ++i) f(cells_[i], i - first);
}

void MemoryPlatform::FillAttribute(std::uint8_t attribute, int count, int x, int y) {
  ForCells(count, x, y, [&](Cell& cell, std::size_t) { cell.Attribute = attribute; });
}

void MemoryPlatform::FillCharacter(unsigned char c, int count, int x, int y) {
  ForCells(count, x, y, [&](Cell& cell, std::size_t) { cell.Char = c; });
}

void MemoryPlatform::WriteCharacters(const unsigned char* bytes, int count, int x, int y) {
  // ForCells makes the same test, but without this one a write outside the grid would still record
  // its code page.
  if (!Inside(x, y)) return;
  ForCells(count, x, y, [&](Cell& cell, std::size_t i) { cell.Char = bytes[i]; });
  outputCPOfLastWrite_ = outputCP_;
}

void MemoryPlatform::WriteAttribute(std::uint8_t attribute, int x, int y) {
  if (Inside(x, y)) cells_[Index(x, y)].Attribute = attribute;
}

// As the console does it: the source (within the grid) moves to the destination, only
// cells inside the clip rectangle change, and source cells that nothing moved onto are
// filled.
void MemoryPlatform::Scroll(const CellRect& source, const CellRect& clip, int destX, int destY,
                            unsigned char fillChar, std::uint8_t fillAttribute) {
  const CellRect grid{0, 0, width_ - 1, height_ - 1};
  const CellRect from = Intersect(source, grid);
  if (from.Left > from.Right || from.Top > from.Bottom) return;
  const CellRect to = Intersect(clip, grid);
  // Source and destination may overlap, so the move reads from this copy; reading cells_ would
  // pick up cells already filled or overwritten.
  const std::vector<Cell> before = cells_;
  for (int y = from.Top; y <= from.Bottom; ++y) {
    for (int x = from.Left; x <= from.Right; ++x) {
      // The fill comes before the move, so a cell that is both source and destination ends up with
      // the moved content.
      if (Contains(to, x, y)) cells_[Index(x, y)] = Cell{fillChar, fillAttribute};
    }
  }
  for (int y = from.Top; y <= from.Bottom; ++y) {
    for (int x = from.Left; x <= from.Right; ++x) {
      // Offsets count from the unclipped source: with source.Left -2 and destX 0, column 0 lands
      // in column 2.
      const int dx = destX + (x - source.Left);
      const int dy = destY + (y - source.Top);
      if (Contains(to, dx, dy)) cells_[Index(dx, dy)] = before[Index(x, y)];
    }
  }
}

std::uint32_t MemoryPlatform::GetNumberOfInputEvents() {
  // Counting stops at the first event not yet ready, even if later ones are, so the number matches
  // how many ReadInput calls would succeed now.
  const auto ready = std::find_if(events_.begin(), events_.end(), [&](const PendingEvent& e) { return e.ReadyAt > pauses_; });
  return static_cast<std::uint32_t>(ready - events_.begin());
}

bool MemoryPlatform::ReadInput(InputRecord& record) {
  if (events_.empty() || events_.front().ReadyAt > pauses_) return false;
  record = events_.front().Record;
  events_.pop_front();
  return true;
}

void MemoryPlatform::Pause() {
  // Pauses are the only clock here; counting one may make a delayed event ready.
  ++pauses_;
  // With an empty queue a caller waiting for a key would loop without end, so the test is aborted
  // with a message.
  if (!events_.empty()) return;
  std::fputs("MemoryPlatform: a key is awaited but the test queued none\n", stderr);
  std::abort();
}

void MemoryPlatform::SetOutputCP(std::uint32_t codePage) {
  // Every call is logged, including one that sets the value already in force.
  outputCP_ = codePage;
  outputCPChanges_.push_back(codePage);
}
