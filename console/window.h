// The console window model: the window and text attribute taken once at start-up, the
// working cursor of the current write or line read, positioning and clearing.
// Coordinates are absolute grid cells counted from 1, except GotoXY's, which count from
// 1 at the window's top-left cell.
#pragma once

#include <cstdint>

extern std::uint32_t WindMinX;
extern std::uint32_t WindMinY;
extern std::uint32_t WindMaxX;
extern std::uint32_t WindMaxY;
// The attribute of every character written and every blank put in by clearing or scrolling.
extern std::uint8_t TextAttr;
extern std::uint32_t CurrX;
extern std::uint32_t CurrY;

// The console platform counts cells from 0, the window model from 1.
inline int PlatformCoord(std::uint32_t coord) { return static_cast<int>(coord) - 1; }

// Takes the visible window and the attribute from the console; run once at start-up.
void SetUpWindow();
// Loads CurrX, CurrY from the console's cursor (1, 1 when the console cannot tell).
void GetScreenCursor();
void SetScreenCursor(std::uint32_t x, std::uint32_t y);
// Moves the cursor to a window-relative cell; a cell outside the window is ignored.
void GotoXY32(std::uint32_t x, std::uint32_t y);
void GotoXY(std::uint8_t x, std::uint8_t y);
// Blanks the window in TextAttr and homes the cursor; cells outside the window stay.
void ClrScr();
