// The screen side on the Windows console: every call goes to the console of the standard
// output handle, fetched anew for each call, and a call that fails changes nothing.
#pragma once

#include "console/platform/screen_side.h"

class ConsoleScreen final : public ScreenSide {
 public:
  void GetScreenBufferInfo(ScreenInfo& info) override;
  void SetCursorPosition(int x, int y) override;
  void FillAttribute(std::uint8_t attribute, int count, int x, int y) override;
  void FillCharacter(unsigned char c, int count, int x, int y) override;
  void WriteCharacters(const unsigned char* bytes, int count, int x, int y) override;
  void WriteAttribute(std::uint8_t attribute, int x, int y) override;
  void Scroll(const CellRect& source, const CellRect& clip, int destX, int destY, unsigned char fillChar,
              std::uint8_t fillAttribute) override;
  // The console acts on no control byte: the writer has moved the cursor itself.
  void ControlByte(unsigned char) override {}

  // The console shows every call at once: nothing is held.
  void Flush() override {}
  void Finish() override {}
  void FinishFromSignal() override {}
};

// Standard output is a console screen buffer (not a file, a pipe or another device).
bool OutputIsConsole();
