// Reading the terminal: poll, read, decode; a pending escape sequence gets EscapeWaitMs.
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
  TakeInput();
  return static_cast<std::uint32_t>(decoder_.KeyCount() + (resized_ ? 1 : 0));
}

bool TerminalKeyboard::ReadInput(InputRecord& record) {
  if (resized_) {
    resized_ = false;
    record.EventType = InputRecord::Size;
    return true;
  }
  TakeInput();
  if (decoder_.KeyCount() == 0) return false;
  record.EventType = InputRecord::Key;
  record.KeyEvent = decoder_.TakeKey();
  return true;
}

void TerminalKeyboard::Pause() {
  if (decoder_.KeyCount() > 0) return;
  int timeout = -1;
  if (decoder_.AwaitingRest()) {
    const std::int64_t left = escapeDeadline_ - MonotonicMs();
    timeout = left > 0 ? static_cast<int>(left) : 0;
  }
  WaitForInput(fd_, timeout, life_ ? life_->WakeFd() : -1);
  if (life_ && life_->TakeUp()) resized_ = true;
}

std::optional<CursorReport> TerminalKeyboard::QueryCursorPosition(int outFd, int timeoutMs) {
  decoder_.ExpectCursorReport(true);
  WriteAll(outFd, CursorPositionRequest, sizeof CursorPositionRequest - 1);
  const std::int64_t deadline = MonotonicMs() + timeoutMs;
  std::optional<CursorReport> report;
  for (;;) {
    TakeInput();
    report = decoder_.TakeCursorReport();
    const std::int64_t left = deadline - MonotonicMs();
    if (report || left <= 0) break;
    WaitForInput(fd_, static_cast<int>(left));
  }
  decoder_.ExpectCursorReport(false);
  return report;
}

std::string_view TerminalKeyboard::ProtocolQuestion() {
  decoder_.Asked();
  return {ProtocolQuery, sizeof ProtocolQuery - 1};
}

void TerminalKeyboard::TakeInput() {
  unsigned char bytes[256];
  // Reads while fewer than MaxQueuedKeys keys wait: a paste waits in the terminal, not here.
  bool drained = false;
  while (decoder_.KeyCount() < MaxQueuedKeys) {
    const InputState state = WaitForInput(fd_, 0);
    if (state == InputState::Nothing) {
      drained = true;
      break;
    }
    const std::size_t n = state == InputState::Ready ? ReadSome(fd_, bytes, sizeof bytes).Done : 0;
    if (n == 0) HangUp();
    for (std::size_t i = 0; i < n; ++i) decoder_.Push(bytes[i]);
    escapeDeadline_ = MonotonicMs() + EscapeWaitMs;
  }
  // The rest of a sequence that waits unread in the terminal is no reason for a timeout.
  if (drained && decoder_.AwaitingRest() && MonotonicMs() >= escapeDeadline_) decoder_.Timeout();
  if (modes_) {
    if (decoder_.TakeSwitchOn()) modes_->SwitchProtocolOn();
    modes_->AnswersTaken(decoder_.TakeDeviceAttributes());
  }
  // With the protocol on, the terminal no longer raises the interrupt signals itself.
  if (const int signal = decoder_.TakeSignal()) SignalAsTheTerminalWould(signal);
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
