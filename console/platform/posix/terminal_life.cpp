// Flags set by the handlers, a pipe that wakes the wait, and what the wait then does.
#include "console/platform/posix/terminal_life.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "textio/posix/posix_calls.h"

namespace {
volatile sig_atomic_t Resized = 0, StopAsked = 0, Continued = 0;
int WakeRead = -1, WakeWrite = -1;

void Wake() {
  const int saved = errno;
  const char byte = 0;
  [[maybe_unused]] const ssize_t n = write(WakeWrite, &byte, 1);  // a full pipe wakes already
  errno = saved;
}

void OnSignal(int number) {
  if (number == SIGWINCH) Resized = 1;
  if (number == SIGTSTP) StopAsked = 1;
  if (number == SIGCONT) Continued = 1;
  Wake();
}

void Handle(int number) {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  action.sa_flags = SA_RESTART;
  sigfillset(&action.sa_mask);
  sigaction(number, &action, nullptr);
}

void InstallOnce() {
  if (WakeRead >= 0) return;
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return;
  WakeRead = fds[0];
  WakeWrite = fds[1];
  Handle(SIGWINCH);
  Handle(SIGCONT);
  struct sigaction current {};
  sigaction(SIGTSTP, nullptr, &current);
  // A stop ignored at start (an orphaned process group) stays ignored.
  if (current.sa_handler != SIG_IGN) Handle(SIGTSTP);
}

void Drain() {
  char bytes[64];
  while (read(WakeRead, bytes, sizeof bytes) > 0) {
  }
}
}  // namespace

TerminalLife::TerminalLife(TerminalModes& modes, TerminalScreen* screen, int outFd)
    : modes_(modes), screen_(screen), outFd_(outFd) {
  InstallOnce();
}

int TerminalLife::WakeFd() const { return WakeRead; }

bool TerminalLife::TakeUp() {
  if (WakeRead < 0) return false;
  Drain();
  bool resized = false;
  if (StopAsked) {
    StopAsked = 0;
    Stop();
  }
  if (Resized) {
    Resized = 0;
    Resize();
    resized = true;
  } else if (Continued) {
    Continued = 0;
    modes_.Enter();
    if (screen_) screen_->Redraw();
  }
  return resized;
}

// As the default action of SIGTSTP would, once the terminal is as it was; the shell
// then sees the program stopped. The window may have changed meanwhile: it is taken
// up as a resize.
void TerminalLife::Stop() {
  if (screen_) screen_->Finish();
  modes_.Restore();
  static_cast<void>(signal(SIGTSTP, SIG_DFL));
  static_cast<void>(raise(SIGTSTP));
  Handle(SIGTSTP);
  modes_.Enter();
  Continued = 0;
  Resized = 1;
}

void TerminalLife::Resize() {
  if (!screen_) return;
  winsize size{};
  if (Posix.GetWindowSize(outFd_, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    screen_->Resize(size.ws_col, size.ws_row);
  } else {
    screen_->Redraw();
  }
}
