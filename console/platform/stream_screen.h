// The screen side when standard output is not a terminal: no cells. The text put into
// cells goes out in the order it is drawn, bytes 128 to 255 as their code page 866
// characters in the locale's character set, and the control bytes the writer acts on go out as they
// are, so its line ends come through. Clearing, attributes, cursor moves and scrolling write
// nothing; a window of 80 × 25 gives the writer's wrapping room.
//
// The text is held, as a C program's buffered output is, and written when the batch is
// full or when it is flushed: before the program waits for input, before a run-time
// error report, and at the end.
#pragma once

#include <cstddef>

#include "console/platform/byte_batch.h"
#include "console/platform/character_set.h"
#include "console/platform/screen_side.h"

class StreamScreen final : public ScreenSide {
 public:
  static constexpr int Width = 80, Height = 25;

  explicit StreamScreen(ByteSink sink, const CharacterSet& set = CharacterSet::Utf8())
      : set_(set), batch_(sink) {}

  void GetScreenBufferInfo(ScreenInfo& info) override;
  // Keeps the cursor for the writer.
  void SetCursorPosition(int x, int y) override;
  void FillAttribute(std::uint8_t, int, int, int) override {}
  void FillCharacter(unsigned char, int, int, int) override {}
  void WriteCharacters(const unsigned char* bytes, int count, int x, int y) override;
  void WriteAttribute(std::uint8_t, int, int) override {}
  void Scroll(const CellRect&, const CellRect&, int, int, unsigned char, std::uint8_t) override {}
  void ControlByte(unsigned char c) override;

  void Flush() override { batch_.Flush(); }
  void Finish() override { Flush(); }
  // A signal ends the program as it ends a C program, with the text still held unwritten:
  // a pipe that nobody reads would otherwise hold the process.
  void FinishFromSignal() override {}

 private:
  const CharacterSet& set_;
  int cursorX_ = 0, cursorY_ = 0;
  ByteBatch<4096> batch_;
};
