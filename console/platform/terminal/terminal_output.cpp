// Cursor moves, colours, glyphs, erasing and scrolling as ECMA-48 sequences.
#include "console/platform/terminal/terminal_output.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {
constexpr char Csi[] = "\x1b[";
// The ANSI colour number of each PC colour (blue and red, cyan and brown swap places).
constexpr int AnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// Gaps up to this many cells may be crossed by printing them again.
constexpr int MaxReprint = 4;

// CSI n letter, with n left out when it is 1.
TerminalOutput::Bytes Steps(int n, char letter) {
  // Callers pass n of at least 1, having returned early when nothing is to move. One step is ESC [
  // C, three bytes; twelve are ESC [ 12 C, five.
  TerminalOutput::Bytes b;
  b.Add(Csi);
  if (n != 1) b.AddNumber(n);
  b.Add(letter);
  return b;
}

// Changes the row only and keeps the column, so MoveTo can join it to a Horizontal move.
TerminalOutput::Bytes Vertical(int from, int to) {
  if (to == from) return {};
  return to > from ? Steps(to - from, 'B') : Steps(from - to, 'A');
}

// CUP with its parameters left out where they are 1.
TerminalOutput::Bytes Absolute(int x, int y) {
  TerminalOutput::Bytes b;
  b.Add(Csi);
  // Positions count from 0 and CUP from 1: (0, 0) gives ESC [ H, (0, 4) gives ESC [ 5 H, and (9,
  // 4) gives ESC [ 5 ; 10 H.
  if (x == 0) {
    if (y != 0) b.AddNumber(y + 1);
  } else {
    b.AddNumber(y + 1);
    b.Add(';');
    b.AddNumber(x + 1);
  }
  b.Add('H');
  return b;
}

// On a tie the earlier way stays.
void Consider(TerminalOutput::Bytes& best, const TerminalOutput::Bytes& candidate) {
  if (candidate.Length() < best.Length()) best = candidate;
}
}  // namespace

void TerminalOutput::Bytes::Add(std::string_view bytes) {
  // A piece that does not fit is dropped whole, and the flag stays set even if a later, shorter
  // piece fits.
  if (bytes.size() > Capacity - size_) {
    overflowed_ = true;
    return;
  }
  std::memcpy(bytes_ + size_, bytes.data(), bytes.size());
  size_ += bytes.size();
}

void TerminalOutput::Bytes::AddNumber(int n) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  Add(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void TerminalOutput::Bytes::AddRepeated(char c, int n) {
  for (int i = 0; i < n && !overflowed_; ++i) Add(c);
}

TerminalOutput::Bytes TerminalOutput::Bytes::operator+(const Bytes& tail) const {
  Bytes joined = *this;
  joined.Add(tail.View());
  // An overflowed tail may have a short View, so its flag must carry over or the cut sequence
  // could win.
  joined.overflowed_ = joined.overflowed_ || tail.overflowed_;
  return joined;
}

TerminalOutput::TerminalOutput(ByteSink sink, int width, int height, const CharacterSet& set)
    : batch_(sink),
      set_(set),
      width_(width),
      height_(height),
      shown_(static_cast<std::size_t>(width * height)) {}

void TerminalOutput::CursorIsAt(CellPosition position) {
  cursorX_ = position.X;
  cursorY_ = position.Y;
  rowKnown_ = columnKnown_ = true;
}

// Compares an absolute move, a relative one and one that starts with CR. From (70, 5) to (2, 5)
// these take 6, 5 and at most 5 bytes; CR with two reprinted ASCII cells takes 3.
void TerminalOutput::MoveTo(int x, int y) {
  if (rowKnown_ && columnKnown_ && x == cursorX_ && y == cursorY_) return;
  Bytes best = Absolute(x, y);
  if (rowKnown_) {
    const Bytes vertical = Vertical(cursorY_, y);
    if (columnKnown_) Consider(best, vertical + Horizontal(cursorX_, x, y));
    Bytes fromStart;
    fromStart.Add('\r');
    Consider(best, fromStart + vertical + Horizontal(0, x, y));
    // CR, then LF down one row each: output post-processing is off, LF alone keeps the column.
    if (x == 0 && y > cursorY_) {
      // From row 3 to the start of row 5, CR LF LF takes 3 bytes against 4 for ESC [ 6 H.
      fromStart.AddRepeated('\n', y - cursorY_);
      Consider(best, fromStart);
    }
  }
  Append(best.View());
  cursorX_ = x;
  cursorY_ = y;
  rowKnown_ = columnKnown_ = true;
}

// The cursor must already be in row y, because reprinting reads that row's cells. Three columns
// left are three backspaces; at four the lengths tie and the sequence stays.
TerminalOutput::Bytes TerminalOutput::Horizontal(int from, int to, int y) const {
  if (to == from) return {};
  if (to < from) {
    Bytes best = Steps(from - to, 'D');
    Bytes back;
    back.AddRepeated('\b', from - to);
    Consider(best, back);
    return best;
  }
  Bytes best = Steps(to - from, 'C');
  Bytes again;
  // A failed Reprint may leave some bytes in again, so they count only when it returns true.
  if (Reprint(from, to, y, again)) Consider(best, again);
  return best;
}

bool TerminalOutput::Reprint(int from, int to, int y, Bytes& bytes) const {
  if (to - from > MaxReprint) return false;
  for (int x = from; x < to; ++x) {
    const ScreenCell& s = ShownAt(x, y);
    // Printing in another pen would recolour the cell. An unknown pen, -1, equals no attribute, so
    // nothing is reprinted then.
    if (!s.Known || s.Attribute != pen_) return false;
    bytes.Add(set_.Shows(s.Char));
  }
  return true;
}

void TerminalOutput::SetPen(std::uint8_t attribute) {
  if (attribute == pen_) return;
  Bytes pen;
  pen.Add(Csi);
  if (attribute != DefaultAttribute) {
    const int fg = attribute & 15, bg = attribute >> 4;
    // After ESC [ m the terminal's own colours are in force, so leaving the default sends both
    // colours: 0x1E becomes ESC [ 93 ; 44 m. From there, 0x1C needs only ESC [ 91 m.
    const bool known = pen_ >= 0 && pen_ != DefaultAttribute;
    const bool foreground = !known || (pen_ & 15) != fg;
    if (foreground) pen.AddNumber((fg & 8 ? 90 : 30) + AnsiColour[fg & 7]);
    if (!known || (pen_ >> 4) != bg) {
      if (foreground) pen.Add(';');
      pen.AddNumber((bg & 8 ? 100 : 40) + AnsiColour[bg & 7]);
    }
  }
  pen.Add('m');
  Append(pen.View());
  pen_ = attribute;
}

void TerminalOutput::Put(int x, int y, const ScreenCell& c) {
  MoveTo(x, y);
  SetPen(c.Attribute);
  const std::string_view shown = set_.Shows(c.Char);
  Append(shown.data(), shown.size());
  ShownAt(x, y) = ScreenCell{ShownChar(c.Char), c.Attribute, true};
  // After the last column the row is still known, so the next MoveTo starts with CR or goes
  // absolute.
  if (x + 1 < width_) {
    cursorX_ = x + 1;
  } else {
    columnKnown_ = false;
  }
}

void TerminalOutput::EraseLineFrom(int x, int y) {
  MoveTo(x, y);
  // Terminals may erase in the current background, so the default pen must come first.
  SetPen(DefaultAttribute);
  Append("\x1b[K", 3);
  for (int i = x; i < width_; ++i) ShownAt(i, y) = ScreenCell{' ', DefaultAttribute, true};
}

void TerminalOutput::EraseRowsFrom(int y) {
  MoveTo(0, y);
  SetPen(DefaultAttribute);
  Append("\x1b[J", 3);
  std::fill(shown_.begin() + RowOffset(y, width_), shown_.end(),
            ScreenCell{' ', DefaultAttribute, true});
}

void TerminalOutput::ScrollUp(int n) {
  // More rows than the screen has would take the copy below past the end of shown_.
  n = std::min(n, height_);
  // IND on the bottom row scrolls the screen and leaves the column as it is.
  MoveTo(columnKnown_ ? cursorX_ : 0, height_ - 1);
  SetPen(DefaultAttribute);
  // The literal is split because D is a hex digit and would join the \x1b escape.
  for (int i = 0; i < n; ++i)
    Append("\x1b"
           "D",
           2);
  std::copy(shown_.begin() + RowOffset(n, width_), shown_.end(), shown_.begin());
  std::fill(shown_.end() - RowOffset(n, width_), shown_.end(),
            ScreenCell{' ', DefaultAttribute, true});
}

// Sends nothing; the unknown cursor and pen make the next MoveTo absolute and the next SetPen send
// its colours in full.
void TerminalOutput::Forget(int width, int height) {
  width_ = width;
  height_ = height;
  shown_.assign(CellCount(width, height), ScreenCell{});
  rowKnown_ = columnKnown_ = false;
  pen_ = -1;
}

void TerminalOutput::Clear() {
  // The colours are reset before the erase so that the blanks take the default background.
  static constexpr char clear[] = "\x1b[H\x1b[m\x1b[J";
  Append(clear, sizeof clear - 1);
  std::fill(shown_.begin(), shown_.end(), ScreenCell{' ', DefaultAttribute, true});
  cursorX_ = cursorY_ = 0;
  rowKnown_ = columnKnown_ = true;
  pen_ = DefaultAttribute;
}

void TerminalOutput::FlushFromSignal() {
  static constexpr char defaultColours[] = "\x1b[m";
  batch_.FlushFromSignal(defaultColours, sizeof defaultColours - 1);
}
