// CrtRead and its editing keys. During a line read BufPos is the edit position and
// BufEnd the length of the line; a typed byte replaces the byte at the edit position.
#include "console/line_reader.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "console/keyboard.h"
#include "console/platform/console_platform.h"
#include "console/window.h"
#include "console/writer.h"

namespace {
// Codes that follow the 0 of an extended key.
constexpr std::uint8_t KeypadEnterCode = 28, KeypadSlashCode = 53, HomeCode = 71, LeftCode = 75,
                       RightCode = 77, EndCode = 79;

// Where the line being read is drawn: from its start, in the window's columns Left to
// Right, down to row LastY; rows followed through the window's scrolls.
struct LineDrawing {
  TextRec* Line = nullptr;
  std::uint32_t X = 0, Y = 0;
  std::uint32_t Left = 0, Right = 0;
  std::uint32_t LastY = 0;
  std::uint32_t Scrolls = 0;  // WindowScrolls when last followed
};
LineDrawing Drawing;

// Where row y is once the window has scrolled n rows: rows outside the window stay, a
// row scrolled out of it is gone.
std::optional<std::uint32_t> Scrolled(std::uint32_t y, std::uint32_t n) {
  if (y < WindMinY || y > WindMaxY) return y;
  if (y - WindMinY < n) return std::nullopt;
  return y - n;
}

// Follows the drawing through the scrolls since it was last followed, down to the
// cursor; a start scrolled away becomes the window's top-left cell.
void FollowDrawing() {
  const std::uint32_t n = WindowScrolls - Drawing.Scrolls;
  Drawing.Scrolls = WindowScrolls;
  if (const std::optional<std::uint32_t> y = Scrolled(Drawing.Y, n)) {
    Drawing.Y = *y;
  } else {
    Drawing.X = WindMinX;
    Drawing.Y = WindMinY;
  }
  Drawing.LastY = std::max({Scrolled(Drawing.LastY, n).value_or(WindMinY), Drawing.Y, CurrY});
}

void StartDrawing(TextRec& t) {
  Drawing = LineDrawing{&t, CurrX, CurrY, WindMinX, WindMaxX, CurrY, WindowScrolls};
}

// Blanks the cells the drawing took, in the columns it was drawn in.
void EraseDrawing() {
  for (std::uint32_t y = Drawing.Y; y <= Drawing.LastY; ++y) {
    const std::uint32_t from = y == Drawing.Y ? Drawing.X : Drawing.Left;
    if (from > Drawing.Right) continue;
    const int count = static_cast<int>(Drawing.Right - from + 1);
    PlatformScreen().FillAttribute(TextAttr, count, PlatformCoord(from), PlatformCoord(y));
    PlatformScreen().FillCharacter(' ', count, PlatformCoord(from), PlatformCoord(y));
  }
}

// The window changed size: the typed line is drawn again from its start at the new
// width, byte by byte as it was typed, and the cursor goes to the edit position.
void RedrawLine() {
  const TextRec& t = *Drawing.Line;
  FollowDrawing();
  EraseDrawing();
  Drawing.Left = WindMinX;
  Drawing.Right = WindMaxX;
  Drawing.LastY = Drawing.Y;
  CurrX = Drawing.X;
  CurrY = Drawing.Y;
  std::uint32_t editX = CurrX, editY = CurrY, scrollsAtEdit = WindowScrolls;
  for (int i = 0; i <= t.BufEnd; ++i) {
    if (i == t.BufPos) {
      editX = CurrX;
      editY = CurrY;
      scrollsAtEdit = WindowScrolls;
    }
    if (i < t.BufEnd) WriteChar(t.BufPtr[i]);
  }
  FollowDrawing();
  if (const std::optional<std::uint32_t> y = Scrolled(editY, WindowScrolls - scrollsAtEdit)) {
    CurrX = editX;
    CurrY = *y;
  } else {
    CurrX = WindMinX;
    CurrY = WindMinY;
  }
  // The window follows a cursor that it hid.
  SetScreenCursor(CurrX, CurrY);
  SetUpWindow();
}

void Type(TextRec& t, unsigned char c) {
  // Two bytes stay free for the CR LF that ends the line.
  if (t.BufPos >= t.BufSize - 2) return;
  t.BufPtr[t.BufPos++] = c;
  WriteChar(c);
}

void Finish(TextRec& t) {
  WriteChar(13);
  WriteChar(10);
  t.BufPtr[t.BufEnd] = 13;
  t.BufPtr[t.BufEnd + 1] = 10;
  t.BufEnd += 2;
}

void Left(TextRec& t) {
  if (t.BufPos == 0) return;
  --t.BufPos;
  WriteChar(8);
}

void Right(TextRec& t) {
  if (t.BufPos >= t.BufEnd) return;
  WriteChar(t.BufPtr[t.BufPos]);
  ++t.BufPos;
}

void Home(TextRec& t) {
  while (t.BufPos > 0) Left(t);
}

void End(TextRec& t) {
  while (t.BufPos < t.BufEnd) Right(t);
}

void EraseLine(TextRec& t) {
  End(t);
  while (t.BufEnd > 0) Backspace(t);
}

// The second byte of an extended key; true when it ends the line.
bool ActOnExtendedKey(TextRec& t, std::uint8_t code) {
  switch (code) {
    case KeypadEnterCode: Finish(t); return true;
    case KeypadSlashCode: Type(t, '/'); break;
    case HomeCode: Home(t); break;
    case LeftCode: Left(t); break;
    case RightCode: Right(t); break;
    case EndCode: End(t); break;
    default: break;
  }
  return false;
}

// One key byte; true when it ends the line.
bool ActOnKey(TextRec& t, std::uint8_t key) {
  switch (key) {
    case 0: return ActOnExtendedKey(t, ReadKey());
    case 13: Finish(t); return true;
    case 8:
    case 19: Backspace(t); break;
    case 25:
    case 27: EraseLine(t); break;
    case 26: break;
    default: Type(t, key); break;
  }
  return false;
}
}  // namespace

void Backspace(TextRec& t) {
  if (t.BufPos == 0 || t.BufPos != t.BufEnd) return;
  WriteChar(8);
  WriteChar(' ');
  WriteChar(8);
  --t.BufPos;
  --t.BufEnd;
}

void CrtRead(TextRec& t) {
  CodePages& codePages = PlatformCodePages();
  const std::uint32_t savedCodePage = codePages.GetOutputCP();
  codePages.SetOutputCP(codePages.GetACP());
  GetScreenCursor();
  t.BufPos = 0;
  t.BufEnd = 0;
  StartDrawing(t);
  WindowResized = RedrawLine;
  for (bool finished = false; !finished;) {
    if (t.BufPos > t.BufEnd) t.BufEnd = t.BufPos;
    FollowDrawing();
    SetScreenCursor(CurrX, CurrY);
    finished = ActOnKey(t, ReadKey());
  }
  WindowResized = nullptr;
  codePages.SetOutputCP(savedCodePage);
  t.BufPos = 0;
  SetScreenCursor(CurrX, CurrY);
}
