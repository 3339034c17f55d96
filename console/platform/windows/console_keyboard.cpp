// The console's input queue.
#include "console/platform/windows/console_keyboard.h"

#include <windows.h>

namespace {
HANDLE Keyboard() { return GetStdHandle(STD_INPUT_HANDLE); }

constexpr WORD VkEscape = VK_ESCAPE;
constexpr unsigned char EscByte = 27;
}  // namespace

bool ConsoleKeyboard::HasKeyboard() {
  DWORD mode = 0;
  return GetConsoleMode(Keyboard(), &mode) != 0;
}

std::uint32_t ConsoleKeyboard::GetNumberOfInputEvents() {
  // A wait that returns at once comes first: a console on a Unix terminal (wine's) takes
  // in the keys typed at the terminal only when a caller waits for input or reads it.
  WaitForSingleObject(Keyboard(), 0);
  DWORD count = 0;
  GetNumberOfConsoleInputEvents(Keyboard(), &count);
  return count;
}

bool ConsoleKeyboard::ReadInput(InputRecord& record) {
  INPUT_RECORD event{};
  DWORD taken = 0;
  if (!ReadConsoleInputA(Keyboard(), &event, 1, &taken) || taken == 0) return false;
  if (event.EventType != KEY_EVENT) {
    record.EventType = InputRecord::Other;
    return true;
  }
  const KEY_EVENT_RECORD& key = event.Event.KeyEvent;
  record.EventType = InputRecord::Key;
  record.KeyEvent.KeyDown = key.bKeyDown != 0;
  record.KeyEvent.VirtualKeyCode = key.wVirtualKeyCode;
  record.KeyEvent.VirtualScanCode = key.wVirtualScanCode;
  record.KeyEvent.AsciiChar = static_cast<unsigned char>(key.uChar.AsciiChar);
  // The Esc key carries its character 27, as the PC keyboard gives it; wine's console on
  // a Unix terminal leaves it out.
  if (key.wVirtualKeyCode == VkEscape && record.KeyEvent.AsciiChar == 0)
    record.KeyEvent.AsciiChar = EscByte;
  record.KeyEvent.ControlKeyState = key.dwControlKeyState;
  return true;
}

void ConsoleKeyboard::Pause() { Sleep(1); }
