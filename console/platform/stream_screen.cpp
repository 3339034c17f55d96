// Text in drawing order, converted to the character set, into a buffer written when it
// is full or flushed.
#include "console/platform/stream_screen.h"

void StreamScreen::GetScreenBufferInfo(ScreenInfo& info) {
  info.CursorX = cursorX_;
  info.CursorY = cursorY_;
  info.Attribute = 7;
  info.Left = 0;
  info.Top = 0;
  info.Right = Width - 1;
  info.Bottom = Height - 1;
}

void StreamScreen::SetCursorPosition(int x, int y) {
  if (x < 0 || x >= Width || y < 0 || y >= Height) return;
  cursorX_ = x;
  cursorY_ = y;
}

void StreamScreen::WriteCharacters(const unsigned char* bytes, int count, int x, int y) {
  if (x < 0 || x >= Width || y < 0 || y >= Height) return;
  for (int i = 0; i < count; ++i) {
    const unsigned char c = bytes[i];
    if (c < 128) {
      batch_.Append(reinterpret_cast<const char*>(&c), 1);
    } else {
      const std::string_view shown = set_.Shows(c);
      batch_.Append(shown.data(), shown.size());
    }
  }
}

void StreamScreen::ControlByte(unsigned char c) {
  batch_.Append(reinterpret_cast<const char*>(&c), 1);
}
