// Reading the terminal: one wait (the terminal and the wake pipe together), one read, and
// the bytes decoded once; a pending escape sequence gets the decoder's deadline.
#include "console/platform/posix/terminal_keyboard.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "console/platform/posix/exit_restore.h"
#include "console/platform/posix/posix_io.h"
#include "textio/posix/descriptor_io.h"

namespace {
constexpr char CursorPositionRequest[] = "\x1b[6n";
// The keyboard protocol's flags, then the device attributes, which every terminal answers.
constexpr char ProtocolQuery[] = "\x1b[?u\x1b[c";
}  // namespace

std::uint32_t TerminalKeyboard::GetNumberOfInputEvents() {
  if (decoder_.KeyCount() == 0 && !resized_) Look();
  return static_cast<std::uint32_t>(decoder_.KeyCount() + (resized_ ? 1 : 0));
}

bool TerminalKeyboard::ReadInput(InputRecord& record) {
  if (resized_) {
    resized_ = false;
    record.EventType = InputRecord::Size;
    return true;
  }
  if (decoder_.KeyCount() == 0) Look();
  if (decoder_.KeyCount() == 0) return false;
  record.EventType = InputRecord::Key;
  record.KeyEvent = decoder_.TakeKey();
  return true;
}

void TerminalKeyboard::Pause() {
  if (decoder_.KeyCount() > 0 || resized_) return;
  int timeout = -1;
  if (const std::optional<std::int64_t> deadline = decoder_.RestDeadline()) {
    const std::int64_t left = *deadline - MonotonicMs();
    timeout = left > 0 ? static_cast<int>(left) : 0;
  }
  const Readiness ready = WaitForInputOrWake(fd_, timeout, life_ ? life_->WakeFd() : -1);
  if (ready.Woken && life_->TakeUp()) resized_ = true;
  // Nothing there after the wait: the look that follows at once is left to the next wait.
  if (ready.Input == InputState::Nothing) drained_ = true;
  TakeWhatCame(ready.Input);
}

std::optional<CursorReport> TerminalKeyboard::QueryCursorPosition(int outFd, int timeoutMs) {
  const std::int64_t deadline = MonotonicMs() + timeoutMs;
  decoder_.ExpectCursorReport(true, deadline);
  WriteAll(outFd, CursorPositionRequest, sizeof CursorPositionRequest - 1);
  std::optional<CursorReport> report;
  for (;;) {
    report = decoder_.TakeCursorReport();
    const std::int64_t left = deadline - MonotonicMs();
    if (report || left <= 0) break;
    TakeWhatCame(WaitForInput(fd_, static_cast<int>(left)));
  }
  decoder_.ExpectCursorReport(false);
  return report;
}

std::string_view TerminalKeyboard::ProtocolQuestion() {
  decoder_.Asked(MonotonicMs());
  return {ProtocolQuery, sizeof ProtocolQuery - 1};
}

void TerminalKeyboard::Look() {
  // Right after a read that took all there was, a look would find what the wait that
  // follows finds: it is left to that wait, so that a typed key costs one wait, one read
  // and the echo's write. A caller that looks again without waiting looks for real.
  if (drained_) {
    drained_ = false;
    return;
  }
  TakeWhatCame(WaitForInput(fd_, 0));
}

void TerminalKeyboard::TakeWhatCame(InputState state) {
  switch (state) {
    case InputState::Ready: ReadOnce(); break;
    case InputState::Nothing: ExpireIfDue(); break;
    case InputState::Ended: HangUp();
  }
}

void TerminalKeyboard::ReadOnce() {
  unsigned char bytes[ReadBytes];
  const std::size_t n = ReadSome(fd_, bytes, sizeof bytes).Done;
  if (n == 0) HangUp();
  if (modes_) {
    bool crWasLf = false;
    if (const std::size_t ahead = modes_->TakeTypedAhead(crWasLf)) {
      typedAhead_ = ahead;
      aheadCrWasLf_ = crWasLf;
    }
  }
  const std::int64_t now = MonotonicMs();
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char byte = bytes[i];
    if (typedAhead_ > 0) {
      // Typed before the program took the terminal: the modes then made an LF of Enter.
      --typedAhead_;
      if (byte == '\n' && aheadCrWasLf_) byte = '\r';
    }
    decoder_.Push(byte, now);
  }
  drained_ = n < sizeof bytes;
  // The rest of a sequence that waits unread in the terminal is no reason for a timeout.
  if (drained_) {
    ExpireIfDue();
  } else {
    ActOnAnswers();
  }
}

void TerminalKeyboard::ExpireIfDue() {
  const std::optional<std::int64_t> deadline = decoder_.RestDeadline();
  if (deadline && MonotonicMs() >= *deadline) decoder_.Timeout();
  ActOnAnswers();
}

void TerminalKeyboard::ActOnAnswers() {
  if (modes_) {
    if (decoder_.TakeSwitchOn()) modes_->SwitchProtocolOn();
    modes_->AnswersTaken(decoder_.TakeDeviceAttributes());
  }
  // With the protocol on, the terminal no longer raises the interrupt signals itself.
  while (const int signal = decoder_.TakeSignal()) SignalAsTheTerminalWould(signal);
}

void TerminalKeyboard::SignalAsTheTerminalWould(int signal) {
  // The terminal signals its foreground process group: a shell loop that runs the program
  // ends too. Where the program is to end by it, the terminal is put back first. A terminal
  // that is not the program's controlling one has no group to signal: the program alone.
  struct sigaction current {};
  const bool ignored = sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
  if (!ignored) PutTerminalBack();
  // Nothing is left to do should the signal not go out, so no result is looked at.
  const pid_t group = tcgetpgrp(fd_);
  if (group > 0) {
    static_cast<void>(kill(-group, signal));
  } else {
    static_cast<void>(raise(signal));
  }
}

void TerminalKeyboard::HangUp() {
  // The hang-up signal's handler puts the terminal back and ends the program by the
  // signal; where the signal is ignored, the program ends all the same.
  static_cast<void>(raise(SIGHUP));
  std::exit(128 + SIGHUP);
}
