// The exit handler and the signal handlers that put the terminal back.
#include "console/platform/posix/exit_restore.h"

#include <signal.h>

#include <cstdlib>

namespace {
TerminalModes* Modes = nullptr;
ScreenSide* Screen = nullptr;

constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void AtExit() {
  if (Screen) Screen->Finish();
  if (Modes) Modes->Restore();
}

void OnEndingSignal(int number) {
  if (Screen) Screen->FinishFromSignal();
  if (Modes) Modes->Restore();
  // Again with the default action, which ends the process as the signal would have.
  signal(number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(number);
}

void InstallOnce() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(AtExit);
  for (int number : EndingSignals) {
    struct sigaction current {};
    sigaction(number, nullptr, &current);
    // A signal ignored at start (nohup, a background job) stays ignored.
    if (current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigfillset(&action.sa_mask);
    sigaction(number, &action, nullptr);
  }
}
}  // namespace

void RestoreModesOnExit(TerminalModes& modes) {
  Modes = &modes;
  InstallOnce();
}

void FinishScreenOnExit(ScreenSide& screen) {
  Screen = &screen;
  InstallOnce();
}
