// The console's screen buffer calls.
#include "console/platform/windows/console_screen.h"

#include <windows.h>

namespace {
HANDLE Screen() { return GetStdHandle(STD_OUTPUT_HANDLE); }

COORD Cell(int x, int y) { return COORD{static_cast<SHORT>(x), static_cast<SHORT>(y)}; }

SMALL_RECT Rect(const CellRect& r) {
  return SMALL_RECT{static_cast<SHORT>(r.Left), static_cast<SHORT>(r.Top), static_cast<SHORT>(r.Right),
                    static_cast<SHORT>(r.Bottom)};
}
}  // namespace

bool OutputIsConsole() {
  DWORD mode = 0;
  return GetConsoleMode(Screen(), &mode) != 0;
}

void ConsoleScreen::GetScreenBufferInfo(ScreenInfo& info) {
  CONSOLE_SCREEN_BUFFER_INFO console{};
  GetConsoleScreenBufferInfo(Screen(), &console);
  info.CursorX = console.dwCursorPosition.X;
  info.CursorY = console.dwCursorPosition.Y;
  info.Attribute = console.wAttributes;
  info.Left = console.srWindow.Left;
  info.Top = console.srWindow.Top;
  info.Right = console.srWindow.Right;
  info.Bottom = console.srWindow.Bottom;
}

void ConsoleScreen::SetCursorPosition(int x, int y) { SetConsoleCursorPosition(Screen(), Cell(x, y)); }

void ConsoleScreen::FillAttribute(std::uint8_t attribute, int count, int x, int y) {
  DWORD done = 0;
  FillConsoleOutputAttribute(Screen(), attribute, static_cast<DWORD>(count), Cell(x, y), &done);
}

void ConsoleScreen::FillCharacter(unsigned char c, int count, int x, int y) {
  DWORD done = 0;
  FillConsoleOutputCharacterA(Screen(), static_cast<CHAR>(c), static_cast<DWORD>(count), Cell(x, y), &done);
}

void ConsoleScreen::WriteCharacters(const unsigned char* bytes, int count, int x, int y) {
  DWORD done = 0;
  WriteConsoleOutputCharacterA(Screen(), reinterpret_cast<LPCSTR>(bytes), static_cast<DWORD>(count), Cell(x, y),
                               &done);
}

void ConsoleScreen::WriteAttribute(std::uint8_t attribute, int x, int y) {
  const WORD cellAttribute = attribute;
  DWORD done = 0;
  WriteConsoleOutputAttribute(Screen(), &cellAttribute, 1, Cell(x, y), &done);
}

void ConsoleScreen::Scroll(const CellRect& source, const CellRect& clip, int destX, int destY, unsigned char fillChar,
                           std::uint8_t fillAttribute) {
  const SMALL_RECT from = Rect(source);
  const SMALL_RECT within = Rect(clip);
  CHAR_INFO fill{};
  fill.Char.AsciiChar = static_cast<CHAR>(fillChar);
  fill.Attributes = fillAttribute;
  ScrollConsoleScreenBufferA(Screen(), &from, &within, Cell(destX, destY), &fill);
}
