// The console platform on a POSIX system: a screen side chosen by what standard output
// is and a keyboard side chosen by what standard input is, each on its own.
#pragma once

#include <cstdint>

#include "console/platform/console_platform.h"
#include "console/platform/screen_side.h"

class KeyboardSide {
 public:
  virtual ~KeyboardSide() = default;

  virtual bool HasKeyboard() = 0;
  virtual std::uint32_t GetNumberOfInputEvents() = 0;
  virtual bool ReadInput(InputRecord& record) = 0;
  virtual void Pause() = 0;
};

// Code pages are 866 throughout: the cells hold code page 866 bytes and the backends
// show them as the characters of that code page.
class PosixConsole final : public ConsolePlatform {
 public:
  static constexpr std::uint32_t CodePage = 866;

  PosixConsole(ScreenSide& screen, KeyboardSide& keyboard) : screen_(screen), keyboard_(keyboard) {}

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
  // The screen is brought up to date before the wait, so that what is waited on is seen.
  void Pause() override {
    screen_.Flush();
    keyboard_.Pause();
  }

  std::uint32_t GetOutputCP() override { return outputCP_; }
  void SetOutputCP(std::uint32_t codePage) override { outputCP_ = codePage; }
  std::uint32_t GetACP() override { return CodePage; }

 private:
  ScreenSide& screen_;
  KeyboardSide& keyboard_;
  std::uint32_t outputCP_ = CodePage;
};
