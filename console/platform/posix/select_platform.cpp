// The backend for what standard input and output are: the screen side follows standard
// output, the keyboard side standard input, each on its own.
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "console/platform/console_platform.h"
#include "console/platform/posix/exit_restore.h"
#include "console/platform/posix/no_keyboard.h"
#include "console/platform/posix/output_sinks.h"
#include "console/platform/posix/terminal_keyboard.h"
#include "console/platform/posix/terminal_modes.h"
#include "console/platform/stream_screen.h"
#include "console/platform/terminal/terminal_screen.h"
#include "console/platform/text_code_pages.h"
#include "textio/posix/posix_calls.h"

namespace {
constexpr int InputFd = 0, OutputFd = 1;
constexpr int CursorQueryTimeoutMs = 200;
constexpr int FallbackWidth = 80, FallbackHeight = 24;

bool SameTerminal(int a, int b) {
  struct stat sa {}, sb {};
  return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_rdev == sb.st_rdev;
}

// The terminal's cursor, asked of it when its keyboard is ours to read the answer from.
// Without an answer the screen takes the cursor to be at the start of the bottom row:
// there, text and scrolling never cover what the terminal showed before.
std::optional<CellPosition> AskCursor(TerminalKeyboard* keyboard) {
  if (!keyboard || !SameTerminal(InputFd, OutputFd)) return std::nullopt;
  const std::optional<CursorReport> report = keyboard->QueryCursorPosition(OutputFd, CursorQueryTimeoutMs);
  if (!report) return std::nullopt;
  return CellPosition{report->Column, report->Row};
}

ScreenSide& MakeScreen(TerminalKeyboard* keyboard) {
  if (!isatty(OutputFd)) return *new StreamScreen(WriteToOutput);
  winsize size{};
  const bool known = Posix.GetWindowSize(OutputFd, &size) == 0 && size.ws_col > 0 && size.ws_row > 0;
  const int width = known ? size.ws_col : FallbackWidth;
  const int height = known ? size.ws_row : FallbackHeight;
  return *new TerminalScreen(WriteToTerminal, width, height, AskCursor(keyboard));
}
}  // namespace

// The backends live until the process ends; the exit handlers still use them.
void SelectPlatform() {
  if (PlatformInstalled()) return;
  TerminalKeyboard* terminalKeyboard = nullptr;
  KeyboardSide* keyboard = nullptr;
  if (isatty(InputFd)) {
    auto* modes = new TerminalModes(InputFd);
    RestoreModesOnExit(*modes);
    modes->Enter();
    keyboard = terminalKeyboard = new TerminalKeyboard(InputFd, modes);
  } else {
    keyboard = new NoKeyboard;
  }
  ScreenSide& screen = MakeScreen(terminalKeyboard);
  FinishScreenOnExit(screen);
  if (terminalKeyboard) terminalKeyboard->AskForProtocol();
  InstallPlatform(&screen, keyboard, new TextCodePages);
}
