// termios, the keypad mode sequences, and the keyboard protocol's push and pop.
#include "console/platform/posix/terminal_modes.h"

#include <unistd.h>

#include <algorithm>
#include <string>

#include "console/platform/posix/answer_drain.h"
#include "console/platform/posix/posix_io.h"
#include "console/platform/posix/way_out.h"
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

void TerminalModes::Enter(std::string_view question) {
  // Taken again, after a stop, the modes in force are the shell's, or still the program's.
  termios before{};
  if (haveSaved_) {
    if (Posix.GetAttributes(fd_, &before) != 0) before = saved_;
  } else {
    if (Posix.GetAttributes(fd_, &saved_) != 0) return;
    haveSaved_ = true;
    before = saved_;
  }
  termios raw = saved_;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // Counted as entered before anything changes: a signal from here on restores.
  const sig_atomic_t wasEntered = entered_;
  entered_ = 1;
  if (Posix.SetAttributes(fd_, TCSANOW, &raw) != 0) {
    entered_ = wasEntered;
    return;
  }
  // Out of canonical mode the count takes in a line not yet ended too.
  int waiting = 0;
  if (Posix.BytesWaiting(fd_, &waiting) == 0 && waiting > 0) {
    typedAhead_ = static_cast<std::size_t>(waiting);
    aheadCrWasLf_ = (before.c_iflag & (ICRNL | IGNCR)) == ICRNL;
  }
  const std::string bytes = KeypadApplication + std::string(question);
  if (WriteTerminal(fd_, bytes.data(), bytes.size()).Done == bytes.size() && !question.empty())
    answersDue_ = answersDue_ + 1;
  // Taken again without a Restore before (continued after a stop it could not catch),
  // the flags already pushed stay the only ones.
  if (protocol_ && !pushed_) PushProtocol();
}

void TerminalModes::Restore() {
  if (!entered_) return;
  const std::int64_t now = MonotonicMs();
  const std::int64_t answersBy = answered_ ? std::min(now + AnswerWaitMs, WayOutDeadline()) : now;
  if (pushed_) {
    // The pop's request is answered only once it has gone out whole.
    if (WriteTerminal(fd_, ProtocolPop, sizeof ProtocolPop - 1).Done == sizeof ProtocolPop - 1)
      answersDue_ = answersDue_ + 1;
    pushed_ = 0;
  }
  if (answersDue_ > 0) DrainUntilAnswered(fd_, answersDue_, answersBy);
  answersDue_ = 0;
  WriteTerminal(fd_, KeypadNormal, sizeof KeypadNormal - 1);
  // At once: a drain of the output would wait for a terminal that does not read.
  Posix.SetAttributes(fd_, TCSANOW, &saved_);
  entered_ = 0;
}

std::size_t TerminalModes::TakeTypedAhead(bool& crWasLf) {
  const std::size_t ahead = typedAhead_;
  crWasLf = aheadCrWasLf_;
  typedAhead_ = 0;
  return ahead;
}

void TerminalModes::AnswersTaken(int count) {
  if (count > 0) answered_ = 1;
  const int left = answersDue_ - count;
  answersDue_ = left > 0 ? left : 0;
}

void TerminalModes::SwitchProtocolOn() {
  // The flags' answer is an answer too.
  answered_ = 1;
  protocol_ = 1;
  if (entered_ && !pushed_) PushProtocol();
}

void TerminalModes::PushProtocol() {
  pushed_ = 1;
  WriteTerminal(fd_, ProtocolPush, sizeof ProtocolPush - 1);
}
