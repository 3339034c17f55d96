// The terminal's life around the program: its window changes size (SIGWINCH), the
// program is stopped (SIGTSTP, sent by another process: Ctrl-Z is a key here) and
// continued (SIGCONT). The handlers only note what happened and wake the keyboard's
// wait; the wait takes it up: after a resize the screen takes the new size and is drawn
// afresh, a stop puts the terminal back first and takes the modes again after, and a
// program continued draws its window afresh.
#pragma once

#include "console/platform/posix/terminal_modes.h"
#include "console/platform/terminal/terminal_screen.h"

class TerminalLife {
 public:
  // The modes of the keyboard's terminal; the screen on the terminal of outFd, or none
  // when standard output is not a terminal. The first object installs the handlers.
  TerminalLife(TerminalModes& modes, TerminalScreen* screen, int outFd);

  // Readable when something has happened.
  int WakeFd() const;
  // Acts on what has happened since the last call; true when the window changed size.
  bool TakeUp();

 private:
  void Stop();
  void Resize();

  TerminalModes& modes_;
  TerminalScreen* screen_;
  int outFd_;
};
