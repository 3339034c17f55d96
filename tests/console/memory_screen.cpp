// The memory screen: cells, cursor and code pages.
#include "tests/console/memory_screen.h"

#include <algorithm>

namespace {
// Builds the grid, renders it as strings for comparison, scrolls a rectangle and logs code page
// changes. Cells lie in one vector, row after row, and both the readers and the scroll reach them
// through Index. Rectangles include their right and bottom edges, so an intersection with nothing
// in common has Right below Left or Bottom below Top.
CellRect Intersect(const CellRect& a, const CellRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
}

bool Contains(const CellRect& r, int x, int y) {
  return x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom;
}
}  // namespace

MemoryScreen::MemoryScreen(int width, int height, unsigned char fill, std::uint8_t attribute)
    : width_(width),
      height_(height),
      cells_(static_cast<std::size_t>(width * height), Cell{fill, attribute}),
      window_{0, 0, width - 1, height - 1},
      attribute_(attribute) {}

std::string MemoryScreen::Row(int y) const {
  std::string row;
  for (int x = 0; x < width_; ++x) row.push_back(static_cast<char>(At(x, y).Char));
  return row;
}

std::vector<std::string> MemoryScreen::Rows() const {
  std::vector<std::string> rows;
  rows.reserve(static_cast<std::size_t>(height_));
  for (int y = 0; y < height_; ++y) rows.push_back(Row(y));
  return rows;
}

std::vector<std::string> MemoryScreen::AttributeRows(std::uint8_t marked) const {
  std::vector<std::string> rows;
  for (int y = 0; y < height_; ++y) {
    std::string row;
    for (int x = 0; x < width_; ++x) row.push_back(At(x, y).Attribute == marked ? '#' : '.');
    rows.push_back(row);
  }
  return rows;
}

void MemoryScreen::Scroll(const CellRect& source, const CellRect& clip, int destX, int destY,
                          unsigned char fillChar, std::uint8_t fillAttribute) {
  const CellRect grid{0, 0, width_ - 1, height_ - 1};
  const CellRect from = Intersect(source, grid);
  if (from.Left > from.Right || from.Top > from.Bottom) return;
  const CellRect to = Intersect(clip, grid);
  // Source and destination may overlap, so the moved cells are read from this copy and not from
  // cells already filled or overwritten.
  const std::vector<Cell> before = cells_;
  // The whole source is filled first and the moved cells are laid over it; what stays filled is
  // the part nothing landed on. In the other order the fill would wipe moved cells where the two
  // overlap.
  for (int y = from.Top; y <= from.Bottom; ++y) {
    for (int x = from.Left; x <= from.Right; ++x) {
      if (Contains(to, x, y)) cells_[Index(x, y)] = Cell{fillChar, fillAttribute};
    }
  }
  for (int y = from.Top; y <= from.Bottom; ++y) {
    for (int x = from.Left; x <= from.Right; ++x) {
      // The offset counts from the source as given, not as cut to the grid: with source.Left -1
      // and destX 0, column 0 lands in column 1.
      const int dx = destX + (x - source.Left);
      const int dy = destY + (y - source.Top);
      if (Contains(to, dx, dy)) cells_[Index(dx, dy)] = before[Index(x, y)];
    }
  }
}

void MemoryScreen::SetOutputCP(std::uint32_t codePage) {
  outputCP_ = codePage;
  outputCPChanges_.push_back(codePage);
}
