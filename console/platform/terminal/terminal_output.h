// Output to a terminal with ECMA-48 sequences. It knows what the terminal shows (the
// cells drawn so far, its cursor and its colours), so that a cursor move or a colour
// change is sent only when needed and in its shortest form. The bytes of a batch go to
// the sink in one piece when the batch is flushed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "console/platform/byte_batch.h"
#include "console/platform/character_set.h"

// A cell: a code page 866 byte and a PC attribute (low nibble foreground, high nibble
// background). Known is false while nobody knows what the cell holds.
struct ScreenCell {
  unsigned char Char = ' ';
  std::uint8_t Attribute = 7;
  bool Known = false;
};

// The index of cell (x, y) in a grid width cells wide, row after row. It is counted in size_t:
// a terminal may be up to 65535 cells wide and high, and that product overflows an int.
constexpr std::size_t CellIndex(int x, int y, int width) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
         static_cast<std::size_t>(x);
}
// The cells of a grid width cells wide and height high.
constexpr std::size_t CellCount(int width, int height) { return CellIndex(0, height, width); }
// How far row y's first cell lies from the grid's first, as an iterator counts it.
constexpr std::ptrdiff_t RowOffset(int y, int width) {
  return static_cast<std::ptrdiff_t>(CellIndex(0, y, width));
}

struct CellPosition {
  int X, Y;
};

class TerminalOutput {
 public:
  // Drawn in the terminal's own default colours.
  static constexpr std::uint8_t DefaultAttribute = 7;

  // Nothing is known of the terminal yet: no cell, no cursor, no colours. Cells show
  // their characters in the terminal's character set.
  TerminalOutput(ByteSink sink, int width, int height,
                 const CharacterSet& set = CharacterSet::Utf8());
  // The terminal has told where its cursor is.
  void CursorIsAt(CellPosition position);

  // The cell shows c (bytes 0 and 32 both show a blank).
  bool Shows(int x, int y, const ScreenCell& c) const {
    const ScreenCell& s = ShownAt(x, y);
    return s.Known && ShownChar(s.Char) == ShownChar(c.Char) && s.Attribute == c.Attribute;
  }
  static unsigned char ShownChar(unsigned char c) { return c == 0 ? ' ' : c; }

  void MoveTo(int x, int y);
  void SetPen(std::uint8_t attribute);
  // Draws c at (x, y).
  void Put(int x, int y, const ScreenCell& c);
  // Blanks in the default colours from (x, y) to the end of the row, or, for rows, from
  // the start of row y to the end of the screen.
  void EraseLineFrom(int x, int y);
  void EraseRowsFrom(int y);
  // Scrolls the whole screen up by n rows; the new rows are blank in the default colours.
  void ScrollUp(int n);
  // The terminal is now width × height and nothing is known of what it shows.
  void Forget(int width, int height);
  // Blanks the whole screen in the default colours and homes the cursor.
  void Clear();

  // Writes the batch.
  void Flush() { batch_.Flush(); }
  // Writes the bytes of the batch so far and the default colours; async-signal-safe.
  void FlushFromSignal();

  // A few bytes of a sequence being put together. Bytes beyond its room make it
  // overflowed, longer than any other: a way that long is never the shortest.
  class Bytes {
   public:
    void Add(char c) { Add(std::string_view(&c, 1)); }
    void Add(std::string_view bytes);
    void AddNumber(int n);
    void AddRepeated(char c, int n);
    Bytes operator+(const Bytes& tail) const;
    std::size_t Length() const { return overflowed_ ? static_cast<std::size_t>(-1) : size_; }
    std::string_view View() const { return {bytes_, size_}; }

   private:
    static constexpr std::size_t Capacity = 48;
    char bytes_[Capacity];
    std::size_t size_ = 0;
    bool overflowed_ = false;
  };

 private:
  void Append(const char* bytes, std::size_t n) { batch_.Append(bytes, n); }
  void Append(std::string_view bytes) { Append(bytes.data(), bytes.size()); }
  ScreenCell& ShownAt(int x, int y) { return shown_[CellIndex(x, y, width_)]; }
  const ScreenCell& ShownAt(int x, int y) const { return shown_[CellIndex(x, y, width_)]; }
  // The cheapest way along row y from column from to column to.
  Bytes Horizontal(int from, int to, int y) const;
  // The shown cells from..to-1 of row y printed again, if that is possible and short.
  bool Reprint(int from, int to, int y, Bytes& bytes) const;

  ByteBatch<16384> batch_;
  const CharacterSet& set_;
  int width_, height_;
  std::vector<ScreenCell> shown_;
  // The terminal's cursor. The column is unknown after a glyph in the last column, where
  // terminals differ in what the next glyph does.
  int cursorX_ = 0, cursorY_ = 0;
  bool rowKnown_ = false, columnKnown_ = false;
  int pen_ = -1;  // the attribute the terminal draws in; -1 unknown
};
