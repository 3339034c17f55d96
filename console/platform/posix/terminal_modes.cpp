// termios, the keypad mode sequences, and the keyboard protocol's push and pop.
#include "console/platform/posix/terminal_modes.h"

#include <unistd.h>

#include <string>

#include "console/platform/posix/answer_drain.h"
#include "textio/posix/descriptor_io.h"
#include "textio/posix/posix_calls.h"

namespace {
// DECKPAM, then DECKPNM. The cursor keys stay in the terminal's mode: the decoder reads
// both of their forms.
constexpr char KeypadApplication[] = "\x1b=";
constexpr char KeypadNormal[] = "\x1b>";
// Flags 1, 2, 4, 8 and 16: every key as an escape code, the modifier keys too, with
// presses, repeats and releases, the key of the US layout and the text it types. Popped,
// then the device attributes asked, whose answer marks the end of what came before.
constexpr char ProtocolPush[] = "\x1b[>31u";
constexpr char ProtocolPop[] = "\x1b[<u\x1b[c";
}  // namespace

void TerminalModes::Enter(std::string_view alongside) {
  if (!haveSaved_ && Posix.GetAttributes(fd_, &saved_) != 0) return;
  haveSaved_ = true;
  termios raw = saved_;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (Posix.SetAttributes(fd_, TCSANOW, &raw) != 0) return;
  // Taken again without a Restore before (continued after a stop it could not catch),
  // the flags already pushed stay the only ones.
  const bool again = entered_;
  entered_ = 1;
  const std::string bytes = KeypadApplication + std::string(alongside);
  WriteAll(fd_, bytes.data(), bytes.size());
  if (protocol_ && !again) PushProtocol();
}

void TerminalModes::Restore() {
  if (!entered_) return;
  entered_ = 0;
  if (protocol_) {
    WriteAll(fd_, ProtocolPop, sizeof ProtocolPop - 1);
    answersDue_ = answersDue_ + 1;
  }
  if (answersDue_ > 0) DrainUntilAnswered(fd_, answersDue_, AnswerWaitMs);
  answersDue_ = 0;
  WriteAll(fd_, KeypadNormal, sizeof KeypadNormal - 1);
  Posix.SetAttributes(fd_, TCSADRAIN, &saved_);
}

void TerminalModes::AnswersTaken(int count) {
  const int left = answersDue_ - count;
  answersDue_ = left > 0 ? left : 0;
}

void TerminalModes::SwitchProtocolOn() {
  protocol_ = 1;
  if (entered_) PushProtocol();
}

void TerminalModes::PushProtocol() { WriteAll(fd_, ProtocolPush, sizeof ProtocolPush - 1); }
