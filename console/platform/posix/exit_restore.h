// Every way out of the process puts the terminal back: a normal end, a run-time error and
// a fault pass through exit, and the interrupt, termination, hang-up and quit signals
// end the program by their default action once the terminal is restored, so the shell
// sees 128 + the signal's number. The cursor stays where it is and the screen keeps
// what it shows.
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
