// The keyboard terminal's modes: raw input and the application keypad while the program
// runs, and the modes it had before put back on the way out.
#pragma once

#include <signal.h>
#include <termios.h>

class TerminalModes {
 public:
  explicit TerminalModes(int fd) : fd_(fd) {}

  // Saves the modes the first time, then: no canonical mode, no echo, no CR-to-LF
  // translation, no XON/XOFF, no output post-processing (a line end reaches the terminal
  // as the CR LF written), the suspend character disabled; the interrupt keys still
  // interrupt. The keypad and the cursor keys go into application mode. Called again
  // (after a stop), it takes the same modes again.
  void Enter();
  // Puts back the saved modes and the normal keypad; does nothing if not entered or
  // already restored. Async-signal-safe.
  void Restore();

 private:
  int fd_;
  termios saved_{};
  bool haveSaved_ = false;
  volatile sig_atomic_t entered_ = 0;
};
