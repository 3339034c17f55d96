// The backend for what standard input and output are: the screen side follows standard
// output, the keyboard side standard input, each on its own.
#include <cstdlib>
#include <cstring>
#include <optional>

#include "console/platform/console_platform.h"
#include "console/platform/posix/exit_restore.h"
#include "console/platform/posix/locale_character_set.h"
#include "console/platform/posix/no_keyboard.h"
#include "console/platform/posix/output_sinks.h"
#include "console/platform/posix/terminal_keyboard.h"
#include "console/platform/posix/terminal_life.h"
#include "console/platform/posix/terminal_modes.h"
#include "console/platform/stream_screen.h"
#include "console/platform/terminal/terminal_screen.h"
#include "console/platform/text_code_pages.h"
#include "textio/posix/descriptor_kind.h"
#include "textio/posix/posix_calls.h"

namespace {
constexpr int InputFd = 0, OutputFd = 1;
constexpr int CursorQueryTimeoutMs = 200;
constexpr int FallbackWidth = 80, FallbackHeight = 24;

// A terminal that cannot place the cursor gets no control sequence at all: its screen
// is written as a stream, and its keyboard read as redirected input.
bool IsDumbTerminal() {
  const char* term = std::getenv("TERM");
  return term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0;
}

// The terminal's cursor is asked of it when its keyboard is ours to read the answer from.
TerminalScreen::CursorAsker CursorAsker(TerminalKeyboard* keyboard) {
  if (!keyboard || !SameDevice(InputFd, OutputFd)) return nullptr;
  return [keyboard]() -> std::optional<CellPosition> {
    const std::optional<CursorReport> report =
        keyboard->QueryCursorPosition(OutputFd, CursorQueryTimeoutMs);
    if (!report) return std::nullopt;
    return CellPosition{report->Column, report->Row};
  };
}

TerminalScreen* MakeTerminalScreen(TerminalKeyboard* keyboard, const CharacterSet& set) {
  winsize size{};
  const bool known =
      Posix.GetWindowSize(OutputFd, &size) == 0 && size.ws_col > 0 && size.ws_row > 0;
  const int width = known ? size.ws_col : FallbackWidth;
  const int height = known ? size.ws_row : FallbackHeight;
  auto* terminal = new TerminalScreen(WriteToTerminal, width, height, CursorAsker(keyboard), set);
  FinishTerminalScreenOnExit(*terminal);
  return terminal;
}
}  // namespace

// The backends live until the process ends; the exit handlers still use them. The
// character set is the locale's, found once, for the screen and the keyboard alike.
void SelectPlatform() {
  if (PlatformInstalled()) return;
  const CharacterSet& set = LocaleCharacterSet();
  const bool dumb = IsDumbTerminal();
  TerminalModes* modes = nullptr;
  TerminalKeyboard* terminalKeyboard = nullptr;
  KeyboardSide* keyboard = nullptr;
  if (!dumb && DescriptorKindOf(InputFd) == DescriptorKind::Terminal) {
    modes = new TerminalModes(InputFd);
    RestoreModesOnExit(*modes);
    keyboard = terminalKeyboard = new TerminalKeyboard(InputFd, modes, set);
    // The keyboard protocol's question goes out with the modes, in one write.
    modes->Enter(terminalKeyboard->ProtocolQuestion());
  } else {
    keyboard = new NoKeyboard;
  }
  TerminalScreen* terminalScreen = nullptr;
  ScreenSide* screen = nullptr;
  if (!dumb && DescriptorKindOf(OutputFd) == DescriptorKind::Terminal) {
    screen = terminalScreen = MakeTerminalScreen(terminalKeyboard, set);
  } else {
    screen = new StreamScreen(WriteToOutput, set);
    FinishScreenOnExit(*screen);
  }
  if (terminalKeyboard) {
    // The terminal's resizes, stops and continuations are taken up in the keyboard's
    // wait: a program that never waits for a key never has to follow them.
    terminalKeyboard->FollowTerminal(*new TerminalLife(*modes, terminalScreen, OutputFd));
  }
  InstallPlatform(screen, keyboard, new TextCodePages);
}
