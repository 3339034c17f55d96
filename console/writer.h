// The console writer: draws bytes into the window's cells at the working cursor in
// TextAttr, wrapping at the right edge and scrolling the window past its bottom row.
#pragma once

#include <cstdint>
#include <span>

#include "textio/textrec.h"

// The drain and flush function of Output on the console: draws the waiting bytes.
void CrtWrite(TextRec& t);
// One byte: 7 does nothing, 8 steps left (never past WindMinX), 10 goes down, 13 goes
// to WindMinX; every other byte is drawn. Then wraps and scrolls as needed.
void WriteChar(unsigned char c);
// A run of printable bytes from the working cursor. What passes the right edge goes on
// at WindMinX of the next row, piece after piece; a run that ends in the rightmost
// column leaves CurrX at WindMaxX + 1, so the next byte wraps.
void WriteStr(std::span<const unsigned char> run);
// The rows the writer has scrolled the window by, counting on, so that whoever keeps a
// place in the window can follow it.
extern std::uint32_t WindowScrolls;
// Moves the window's rows below window row y up by one; the bottom row becomes blank.
void RemoveLine(std::uint32_t y);
