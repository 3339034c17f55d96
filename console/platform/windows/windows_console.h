// The console platform on Windows: the screen side is the console when standard output is
// one and the stream otherwise; the keys come from the console of standard input.
#pragma once

#include <cstdint>

#include "console/platform/console_platform.h"
#include "console/platform/screen_side.h"
#include "console/platform/windows/console_keyboard.h"

class WindowsConsole final : public ConsolePlatform {
 public:
  explicit WindowsConsole(ScreenSide& screen) : screen_(screen) {}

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

  std::uint32_t GetOutputCP() override;
  void SetOutputCP(std::uint32_t codePage) override;
  // The texts' own code page, 866, stands in for the system's ANSI code page: the writer
  // and the line reader set it as the output code page while they run, so the console
  // shows the texts as the Cyrillic they are.
  std::uint32_t GetACP() override { return TextCodePage; }

 private:
  static constexpr std::uint32_t TextCodePage = 866;

  ScreenSide& screen_;
  ConsoleKeyboard keyboard_;
};
