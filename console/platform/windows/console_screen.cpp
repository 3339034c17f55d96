// The console's screen buffer calls.
#include "console/platform/windows/console_screen.h"

#include <windows.h>

namespace {
// Fetched for each call, so a replaced standard output handle takes effect at once. The handle is
// not owned and must not be closed here.
HANDLE Screen() { return GetStdHandle(STD_OUTPUT_HANDLE); }

COORD Cell(int x, int y) { return COORD{static_cast<SHORT>(x), static_cast<SHORT>(y)}; }

// The edges are copied unchanged, and the console counts Right and Bottom as inside: 80 columns
// run from 0 to 79.
SMALL_RECT Rect(const CellRect& r) {
  return SMALL_RECT{static_cast<SHORT>(r.Left), static_cast<SHORT>(r.Top),
                    static_cast<SHORT>(r.Right), static_cast<SHORT>(r.Bottom)};
}

class ConsoleScreen final : public ScreenSide {
 public:
  void GetScreenBufferInfo(ScreenInfo& info) override {
    // Zeroed first, so a failed call reports zeros rather than stray memory.
    CONSOLE_SCREEN_BUFFER_INFO console{};
    GetConsoleScreenBufferInfo(Screen(), &console);
    info =
        ScreenInfo{console.dwCursorPosition.X, console.dwCursorPosition.Y, console.wAttributes,
                   console.srWindow.Left,      console.srWindow.Top,       console.srWindow.Right,
                   console.srWindow.Bottom};
  }

  void SetCursorPosition(int x, int y) override { SetConsoleCursorPosition(Screen(), Cell(x, y)); }

  void FillAttribute(std::uint8_t attribute, int count, int x, int y) override {
    DWORD done = 0;
    // The console carries a fill on into the next row at a row's end and stops at the end of the
    // buffer.
    FillConsoleOutputAttribute(Screen(), attribute, static_cast<DWORD>(count), Cell(x, y), &done);
  }

  void FillCharacter(unsigned char c, int count, int x, int y) override {
    DWORD done = 0;
    FillConsoleOutputCharacterA(Screen(), static_cast<CHAR>(c), static_cast<DWORD>(count),
                                Cell(x, y), &done);
  }

  void WriteCharacters(const unsigned char* bytes, int count, int x, int y) override {
    DWORD done = 0;
    WriteConsoleOutputCharacterA(Screen(), reinterpret_cast<LPCSTR>(bytes),
                                 static_cast<DWORD>(count), Cell(x, y), &done);
  }

  void WriteAttribute(std::uint8_t attribute, int x, int y) override {
    // The console takes an array of 16-bit attributes, so the byte is widened into an array of
    // one.
    const WORD cellAttribute = attribute;
    DWORD done = 0;
    WriteConsoleOutputAttribute(Screen(), &cellAttribute, 1, Cell(x, y), &done);
  }

  void Scroll(const CellRect& source, const CellRect& clip, int destX, int destY,
              unsigned char fillChar, std::uint8_t fillAttribute) override {
    const SMALL_RECT from = Rect(source);
    const SMALL_RECT within = Rect(clip);
    CHAR_INFO fill{};
    fill.Char.AsciiChar = static_cast<CHAR>(fillChar);
    fill.Attributes = fillAttribute;
    // Cells outside the clip stay as they are, and vacated cells inside it take the fill. Moving
    // rows 1 to 24 to row 0 shifts them up by one and fills row 24.
    ScrollConsoleScreenBufferA(Screen(), &from, &within, Cell(destX, destY), &fill);
  }

  // The console acts on no control byte: the writer has moved the cursor itself.
  void ControlByte(unsigned char) override {}

  // The console shows every call at once: nothing is held.
  void Flush() override {}
  void Finish() override {}
  void FinishFromSignal() override {}
};
}  // namespace

// The mode can be read only from a console handle, so output sent to a file or pipe gives false.
bool OutputIsConsole() {
  DWORD mode = 0;
  return GetConsoleMode(Screen(), &mode) != 0;
}

// Each call makes a new object that nothing here deletes; it holds no state of its own.
ScreenSide& MakeConsoleScreen() { return *new ConsoleScreen; }
