// The screen half of a console backend: the screen calls of the platform interface, and
// the writing out of drawing that a backend holds back.
#pragma once

#include <cstdint>

#include "console/platform/console_platform.h"

class ScreenSide {
 public:
  virtual ~ScreenSide() = default;

  virtual bool GetScreenBufferInfo(ScreenInfo& info) = 0;
  virtual void SetCursorPosition(int x, int y) = 0;
  virtual void FillAttribute(std::uint8_t attribute, int count, int x, int y) = 0;
  virtual void FillCharacter(unsigned char c, int count, int x, int y) = 0;
  virtual void WriteCharacters(const unsigned char* bytes, int count, int x, int y) = 0;
  virtual void WriteAttribute(std::uint8_t attribute, int x, int y) = 0;
  virtual void Scroll(const CellRect& source, const CellRect& clip, int destX, int destY, unsigned char fillChar,
                      std::uint8_t fillAttribute) = 0;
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
