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
  // Again with the default action, which ends the process as the signal would have. Nothing
  // is left to do should a call fail, so no result is looked at.
  static_cast<void>(signal(number, SIG_DFL));
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  static_cast<void>(raise(number));
}

void InstallAtExit() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  static_cast<void>(std::atexit(AtExit));  // without it the signal handlers still restore
}

// One call per signal sets the handler and gives back the action it replaces; a signal
// that was ignored at start (nohup, a background job) gets its ignoring back and stays
// ignored.
void InstallSignalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  sigfillset(&action.sa_mask);
  for (int number : EndingSignals) {
    struct sigaction previous {};
    sigaction(number, &action, &previous);
    if (previous.sa_handler == SIG_IGN) sigaction(number, &previous, nullptr);
  }
}
}  // namespace

void RestoreModesOnExit(TerminalModes& modes) {
  Modes = &modes;
  InstallAtExit();
  InstallSignalHandlers();
}

void FinishTerminalScreenOnExit(ScreenSide& screen) {
  Screen = &screen;
  InstallAtExit();
  InstallSignalHandlers();
}

void FinishScreenOnExit(ScreenSide& screen) {
  Screen = &screen;
  InstallAtExit();
}
