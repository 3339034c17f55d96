// termios and the keypad mode sequences.
#include "console/platform/posix/terminal_modes.h"

#include <unistd.h>

#include "console/platform/posix/posix_io.h"

namespace {
// DECKPAM and DECCKM set, then reset.
constexpr char KeypadApplication[] = "\x1b=\x1b[?1h";
constexpr char KeypadNormal[] = "\x1b[?1l\x1b>";
}  // namespace

void TerminalModes::Enter() {
  if (!haveSaved_ && tcgetattr(fd_, &saved_) != 0) return;
  haveSaved_ = true;
  termios raw = saved_;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(fd_, TCSANOW, &raw) != 0) return;
  entered_ = 1;
  WriteAll(fd_, KeypadApplication, sizeof KeypadApplication - 1);
}

void TerminalModes::Restore() {
  if (!entered_) return;
  entered_ = 0;
  WriteAll(fd_, KeypadNormal, sizeof KeypadNormal - 1);
  tcsetattr(fd_, TCSADRAIN, &saved_);
}
