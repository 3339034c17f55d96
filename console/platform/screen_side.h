// The screen half of the console platform: the screen calls, and the writing out of
// drawing that a backend holds back. Coordinates count from 0 at the grid's top-left
// cell. No call reports failure to its caller; a call that cannot be carried out
// changes nothing.
#pragma once

#include <cstdint>

struct ScreenInfo {
  int CursorX = 0, CursorY = 0;                  // the console's cursor
  std::uint16_t Attribute = 0;                   // attribute of new text
  int Left = 0, Top = 0, Right = 0, Bottom = 0;  // visible window edges, inclusive
};

struct CellRect {
  int Left, Top, Right, Bottom;  // inclusive
};

class ScreenSide {
 public:
  virtual ~ScreenSide() = default;

  // The cursor, the attribute and the window edges; zeros where the screen cannot tell.
  virtual void GetScreenBufferInfo(ScreenInfo& info) = 0;
  // The attribute and the window edges alone, for a screen where the cursor costs a
  // question to the device; the cursor fields say nothing.
  virtual void GetWindowInfo(ScreenInfo& info) { GetScreenBufferInfo(info); }
  virtual void SetCursorPosition(int x, int y) = 0;
  virtual void FillAttribute(std::uint8_t attribute, int count, int x, int y) = 0;
  virtual void FillCharacter(unsigned char c, int count, int x, int y) = 0;
  // Bytes as characters into consecutive cells; control bytes are not acted on.
  virtual void WriteCharacters(const unsigned char* bytes, int count, int x, int y) = 0;
  virtual void WriteAttribute(std::uint8_t attribute, int x, int y) = 0;
  virtual void Scroll(const CellRect& source, const CellRect& clip, int destX, int destY,
                      unsigned char fillChar, std::uint8_t fillAttribute) = 0;
  // A control byte (7, 8, 10, 13) the writer has acted on. Devices with cells ignore it;
  // a device without cells (a stream) passes it on so that line ends reach it.
  virtual void ControlByte(unsigned char c) = 0;

  // Writes out all drawing still held.
  virtual void Flush() = 0;
  // The way out of the process: writes out what is held and leaves the terminal's
  // colours as they were.
  virtual void Finish() = 0;
  // The same from a signal handler: only the bytes already prepared are written, with
  // async-signal-safe calls.
  virtual void FinishFromSignal() = 0;
};
