// The backend for what standard output is: the console itself, or a stream of text; the
// keys come from the console of standard input.
#include <windows.h>

#include <cstdlib>

#include "console/platform/console_platform.h"
#include "console/platform/stream_screen.h"
#include "console/platform/windows/console_keyboard.h"
#include "console/platform/windows/console_screen.h"
#include "console/platform/windows/console_code_pages.h"
#include "textio/inoutres.h"

namespace {
// Text that cannot reach a redirected output (a closed pipe, a full disk) is a failed
// write, as on the file device: the next I/O check stops the program with 101.
void WriteToOutput(const char* data, std::size_t n) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  while (n > 0) {
    DWORD written = 0;
    if (!WriteFile(output, data, static_cast<DWORD>(n), &written, nullptr) || written == 0) {
      InOutRes = 101;
      return;
    }
    data += written;
    n -= written;
  }
}

// Text the stream still holds at the end (a line ended by termination's last flush) goes
// out as the process exits.
void FinishAtExit() { PlatformScreen().Finish(); }
}  // namespace

// The backend lives until the process ends.
void SelectPlatform() {
  if (PlatformInstalled()) return;
  ScreenSide* screen = OutputIsConsole() ? &MakeConsoleScreen() : new StreamScreen(WriteToOutput);
  std::atexit(FinishAtExit);
  auto* keyboard = new ConsoleKeyboard;
  // Input is asked for at once: wine's console on a Unix terminal takes the terminal's
  // keys over (no echo of its own, keys as events) only from the first request on, and
  // keys typed before that would be echoed by the terminal and lost.
  if (keyboard->HasKeyboard()) keyboard->GetNumberOfInputEvents();
  InstallPlatform(screen, keyboard, new ConsoleCodePages);
}
