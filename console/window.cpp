// The window model, the cursor operations and ClrScr.
#include "console/window.h"

#include "console/platform/console_platform.h"

// Holds the window's edges as absolute cells counted from 1 and converts them to the platform's
// count from 0 on each call. SetUpWindow has to run before GotoXY32 and ClrScr, which measure the
// window by those edges. Positioning moves only the console's cursor; CurrX and CurrY change here
// only in GetScreenCursor.
std::uint32_t WindMinX = 0;
std::uint32_t WindMinY = 0;
std::uint32_t WindMaxX = 0;
std::uint32_t WindMaxY = 0;
std::uint8_t TextAttr = 0;
std::uint32_t CurrX = 0;
std::uint32_t CurrY = 0;

namespace {
std::uint32_t ModelCoord(int coord) { return static_cast<std::uint32_t>(coord + 1); }
}  // namespace

void SetUpWindow() {
  ScreenInfo info{};
  PlatformScreen().GetWindowInfo(info);
  TextAttr = static_cast<std::uint8_t>(info.Attribute & 0xFF);
  WindMinX = ModelCoord(info.Left);
  WindMinY = ModelCoord(info.Top);
  WindMaxX = ModelCoord(info.Right);
  WindMaxY = ModelCoord(info.Bottom);
}

void GetScreenCursor() {
  // Zeroed first, so a query that leaves info untouched yields cell 1, 1.
  ScreenInfo info{};
  PlatformScreen().GetScreenBufferInfo(info);
  CurrX = ModelCoord(info.CursorX);
  CurrY = ModelCoord(info.CursorY);
}

void SetScreenCursor(std::uint32_t x, std::uint32_t y) {
  PlatformScreen().SetCursorPosition(PlatformCoord(x), PlatformCoord(y));
}

void GotoXY32(std::uint32_t x, std::uint32_t y) {
  // With columns 5 to 20 the width is 16: x = 16 lands on column 20, x = 17 is ignored.
  if (x == 0 || x > WindMaxX - WindMinX + 1 || y == 0 || y > WindMaxY - WindMinY + 1) return;
  SetScreenCursor(x + WindMinX - 1, y + WindMinY - 1);
}

void GotoXY(std::uint8_t x, std::uint8_t y) { GotoXY32(x, y); }

void ClrScr() {
  const int width = static_cast<int>(WindMaxX - WindMinX + 1);
  for (std::uint32_t y = WindMinY; y <= WindMaxY; ++y) {
    // Attribute and character are filled separately; blanks alone would leave the old colours.
    PlatformScreen().FillAttribute(TextAttr, width, PlatformCoord(WindMinX), PlatformCoord(y));
    PlatformScreen().FillCharacter(' ', width, PlatformCoord(WindMinX), PlatformCoord(y));
  }
  GotoXY(1, 1);
}
