// Text in drawing order, converted to UTF-8, into a buffer written when the cursor is set.
#include "console/platform/stream_screen.h"

#include "console/platform/cp866.h"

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
  Flush();
}

void StreamScreen::WriteCharacters(const unsigned char* bytes, int count, int x, int y) {
  if (x < 0 || x >= Width || y < 0 || y >= Height) return;
  for (int i = 0; i < count; ++i) {
    const unsigned char c = bytes[i];
    if (c < 128) {
      batch_.Append(reinterpret_cast<const char*>(&c), 1);
    } else {
      char utf8[3];
      batch_.Append(utf8, static_cast<std::size_t>(Cp866ToUtf8(c, utf8)));
    }
  }
}

void StreamScreen::ControlByte(unsigned char c) { batch_.Append(reinterpret_cast<const char*>(&c), 1); }
