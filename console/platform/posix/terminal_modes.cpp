// termios and the keypad mode sequences.
#include "console/platform/posix/terminal_modes.h"

#include <unistd.h>

#include "textio/posix/descriptor_io.h"
#include "textio/posix/posix_calls.h"

namespace {
// DECKPAM and DECCKM set, then reset.
constexpr char KeypadApplication[] = "\x1b=\x1b[?1h";
constexpr char KeypadNormal[] = "\x1b[?1l\x1b>";
}  // namespace

void TerminalModes::Enter() {
  if (Posix.GetAttributes(fd_, &saved_) != 0) return;
  termios raw = saved_;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (Posix.SetAttributes(fd_, TCSANOW, &raw) != 0) return;
  entered_ = 1;
  WriteAll(fd_, KeypadApplication, sizeof KeypadApplication - 1);
}

void TerminalModes::Restore() {
  if (!entered_) return;
  entered_ = 0;
  WriteAll(fd_, KeypadNormal, sizeof KeypadNormal - 1);
  Posix.SetAttributes(fd_, TCSADRAIN, &saved_);
}
