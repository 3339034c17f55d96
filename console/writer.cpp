// The console writer: CrtWrite, WriteChar, WriteStr and RemoveLine.
#include "console/writer.h"

#include "console/platform/console_platform.h"
#include "console/window.h"

std::uint32_t WindowScrolls = 0;

namespace {
bool IsControlByte(unsigned char c) { return c == 7 || c == 8 || c == 10 || c == 13; }

// The wrap after a byte: past the right edge to the next row, past the bottom row by
// scrolling the window.
void WrapAndScroll() {
  if (CurrX > WindMaxX) {
    CurrX = WindMinX;
    ++CurrY;
  }
  while (CurrY > WindMaxY) {
    RemoveLine(1);
    --CurrY;
    ++WindowScrolls;
  }
}

// Draws a piece that stays within the row and advances CurrX past it.
void DrawPiece(std::span<const unsigned char> piece) {
  if (piece.empty()) return;
  ScreenSide& screen = PlatformScreen();
  const int count = static_cast<int>(piece.size());
  screen.WriteCharacters(piece.data(), count, PlatformCoord(CurrX), PlatformCoord(CurrY));
  for (int i = 0; i < count; ++i)
    screen.WriteAttribute(TextAttr, PlatformCoord(CurrX) + i, PlatformCoord(CurrY));
  CurrX += static_cast<std::uint32_t>(count);
}
}  // namespace

void RemoveLine(std::uint32_t y) {
  const int left = PlatformCoord(WindMinX);
  const int right = PlatformCoord(WindMaxX);
  const int top = PlatformCoord(WindMinY);
  const int bottom = PlatformCoord(WindMaxY);
  const CellRect source{left, top + static_cast<int>(y), right, bottom};
  const CellRect window{left, top, right, bottom};
  PlatformScreen().Scroll(source, window, left, source.Top - 1, ' ', TextAttr);
}

void WriteChar(unsigned char c) {
  switch (c) {
    case 7: break;
    case 8:
      if (CurrX > WindMinX) --CurrX;
      break;
    case 10: ++CurrY; break;
    case 13: CurrX = WindMinX; break;
    default: DrawPiece({&c, 1}); break;
  }
  if (IsControlByte(c)) PlatformScreen().ControlByte(c);
  WrapAndScroll();
}

void WriteStr(std::span<const unsigned char> run) {
  // Rows that the run fills to the right edge; the rest is drawn as a run that ends
  // within the window's width.
  for (;;) {
    const std::uint32_t room = CurrX <= WindMaxX ? WindMaxX - CurrX + 1 : 0;
    if (run.size() <= room) break;
    DrawPiece(run.first(room));
    run = run.subspan(room);
    WrapAndScroll();
  }
  DrawPiece(run);
}

void CrtWrite(TextRec& t) {
  CodePages& codePages = PlatformCodePages();
  const std::uint32_t savedCodePage = codePages.GetOutputCP();
  codePages.SetOutputCP(codePages.GetACP());
  GetScreenCursor();
  const std::span<const unsigned char> bytes(t.BufPtr, static_cast<std::size_t>(t.BufPos));
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (!IsControlByte(bytes[i])) continue;
    WriteStr(bytes.subspan(runStart, i - runStart));
    WriteChar(bytes[i]);
    runStart = i + 1;
  }
  WriteStr(bytes.subspan(runStart));
  SetScreenCursor(CurrX, CurrY);
  codePages.SetOutputCP(savedCodePage);
  t.BufPos = 0;
}
