// The exit handler and the signal handlers that put the terminal back.
#include "console/platform/posix/exit_restore.h"

#include <signal.h>

#include <cstdlib>

#include "console/platform/posix/way_out.h"
#include "runtime/put_back.h"

namespace {
TerminalModes* Modes = nullptr;
ScreenSide* Screen = nullptr;

// How long the way out may take: at exit, the wait for a terminal's last answers; after a
// signal, so short that the process ends well within a tenth of a second.
constexpr int ExitWayOutMs = TerminalModes::AnswerWaitMs;
constexpr int SignalWayOutMs = 50;

// The signals whose default action ends the process, but for the processor faults (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL: the run-time's fault handlers put the terminal back before they
// fall back to that action) and for SIGPIPE and SIGXFSZ, which the program holds back.
constexpr int EndingSignals[] = {
    SIGHUP,    SIGINT,    SIGQUIT, SIGTRAP, SIGABRT, SIGUSR1, SIGUSR2, SIGALRM, SIGTERM,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
    SIGXCPU,   SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS,
};

void AtExit() {
  BeginWayOut(ExitWayOutMs);
  if (Screen) Screen->Finish();
  if (Modes) Modes->Restore();
}

void OnEndingSignal(int number) {
  PutTerminalBack();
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
  SetPutBack(PutTerminalBack);
}

// One call per signal sets the handler and gives back the action it replaces; a signal
// that was ignored at start (nohup, a background job) gets its ignoring back and stays
// ignored. The real-time signals end the process too.
void InstallSignalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  sigfillset(&action.sa_mask);
  const auto handle = [&](int number) {
    struct sigaction previous {};
    sigaction(number, &action, &previous);
    if (previous.sa_handler == SIG_IGN) sigaction(number, &previous, nullptr);
  };
  for (int number : EndingSignals) handle(number);
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) handle(number);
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

void PutTerminalBack() {
  BeginWayOut(SignalWayOutMs);
  if (Screen) Screen->FinishFromSignal();
  if (Modes) Modes->Restore();
}
