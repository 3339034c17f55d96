// A console platform made of a screen side and a keyboard side, chosen each on its own:
// the screen by what standard output is, the keyboard by what standard input is. The
// code pages are the backend's own.
#pragma once

#include <cstdint>

#include "console/platform/console_platform.h"
#include "console/platform/keyboard_side.h"
#include "console/platform/screen_side.h"

class SplitConsole : public ConsolePlatform {
 public:
  SplitConsole(ScreenSide& screen, KeyboardSide& keyboard) : screen_(screen), keyboard_(keyboard) {}

  bool GetScreenBufferInfo(ScreenInfo& info) override { return screen_.GetScreenBufferInfo(info); }
  void SetCursorPosition(int x, int y) override { screen_.SetCursorPosition(x, y); }
  void FillAttribute(std::uint8_t attribute, int count, int x, int y) override {
    screen_.FillAttribute(attribute, count, x, y);
  }
  void FillCharacter(unsigned char c, int count, int x, int y) override { screen_.FillCharacter(c, count, x, y); }
  void WriteCharacters(const unsigned char* bytes, int count, int x, int y) override {
    screen_.WriteCharacters(bytes, count, x, y);
  }
  void WriteAttribute(std::uint8_t attribute, int x, int y) override { screen_.WriteAttribute(attribute, x, y); }
  void Scroll(const CellRect& source, const CellRect& clip, int destX, int destY, unsigned char fillChar,
              std::uint8_t fillAttribute) override {
    screen_.Scroll(source, clip, destX, destY, fillChar, fillAttribute);
  }
  void ControlByte(unsigned char c) override { screen_.ControlByte(c); }

  bool HasKeyboard() override { return keyboard_.HasKeyboard(); }
  std::uint32_t GetNumberOfInputEvents() override { return keyboard_.GetNumberOfInputEvents(); }
  bool ReadInput(InputRecord& record) override { return keyboard_.ReadInput(record); }
  // What the screen holds is written out before the wait, so that what is waited on is seen.
  void Pause() override {
    screen_.Flush();
    keyboard_.Pause();
  }

 private:
  ScreenSide& screen_;
  KeyboardSide& keyboard_;
};
