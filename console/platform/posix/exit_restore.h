// Every way out of the process puts the terminal back: a normal end, a run-time error and
// a fault pass through exit; every signal whose default action ends the process, an abort
// and a C++ exception that nothing catches put it back first and then end the process as
// they would have, so the shell sees 128 + the signal's number. The cursor stays where it
// is and the screen keeps what it shows. SIGKILL and SIGSTOP cannot be caught.
#pragma once

#include "console/platform/screen_side.h"
#include "console/platform/posix/terminal_modes.h"

// The keyboard terminal's modes to restore, and the screen whose held drawing is written
// out first. The first call installs the exit handler; the signal handlers are installed
// only where a terminal is to be put back. A screen that is no terminal (a redirected
// output) is written out at exit; a signal ends the program at once, as it ends a C
// program, with whatever it still holds.
void RestoreModesOnExit(TerminalModes& modes);
void FinishTerminalScreenOnExit(ScreenSide& screen);
void FinishScreenOnExit(ScreenSide& screen);

// Puts the terminal back as an ending signal's handler does, within the same short
// deadline; for a signal that the program sends itself. Async-signal-safe.
void PutTerminalBack();
