// Every way out of the process puts the terminal back: a normal end, a run-time error and
// a fault pass through exit, and the interrupt, termination, hang-up and quit signals
// end the program by their default action once the terminal is restored, so the shell
// sees 128 + the signal's number. The cursor stays where it is and the screen keeps
// what it shows.
#pragma once

#include "console/platform/screen_side.h"
#include "console/platform/posix/terminal_modes.h"

// The keyboard terminal's modes to restore; the screen whose held drawing is written out
// first. The first call installs the exit and signal handlers.
void RestoreModesOnExit(TerminalModes& modes);
void FinishScreenOnExit(ScreenSide& screen);
